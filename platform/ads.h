// Two ad networks as working stand-ins, per engine (GetService<ads::AdService>()):
//
//   network A ("NetworkA"): ad units created per request (banner, interstitial, rewarded),
//     each loaded, shown and closed with its own callbacks;
//   network B ("NetworkB"): named placements that load themselves once the network is
//     initialised, shown by name, reported to registered listeners.
//
// Loads take `loadFrames` frames of game time and succeed with probability `fillRate`
// (seeded by the engine's seed, apart from the game's own random draws). Every callback runs
// on the main thread, in the frame's after-update phase, never inside the call that caused
// it. A full-screen ad stays up until CloseFullscreen() (the window's close action) or, by
// itself, after `showFrames` frames; a rewarded ad earns its reward only when it ran its whole
// time. Every ad shown is listed in the run summary under "ads".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/events.h"

namespace engine::ads {

enum class AdPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};
enum class AdFormat { Banner, Interstitial, Rewarded };
// Network B's outcome of a shown placement.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

std::string FormatName(AdFormat format);  // "banner", "interstitial", "rewarded"

struct Reward {
  std::string type = "coins";
  double amount = 1;
  std::string ToString() const;  // "1 coins"
};

struct NetworkTuning {
  float fillRate = 0.85f;  // chance that a load finds an ad
  int initFrames = 20;     // initialisation time
  int loadFrames = 45;     // time of one load
  int showFrames = 300;    // a full-screen ad closes itself after this long
};

class AdService;

// One ad of network A. Created by UnitNetwork::Create; lives as long as its holder keeps it.
class AdUnit : public std::enable_shared_from_this<AdUnit> {
 public:
  enum class State { Idle, Loading, Loaded, Failed, Showing, Closed, Destroyed };

  AdUnit(AdService& service, AdFormat format, std::string unitId, AdPosition position);

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  AdPosition position() const { return position_; }
  State state() const { return state_; }

  // Arguments are the network's own texts: the unit for loaded/opening/closed, an error
  // message for the failures.
  Event<const std::string&> onLoaded;
  Event<const std::string&> onFailedToLoad;
  Event<const std::string&> onOpening;
  Event<const std::string&> onFailedToShow;
  Event<const Reward&> onEarnedReward;
  Event<const std::string&> onClosed;

  // Starts a load (a new ad each time). A loaded banner shows itself.
  void Load();
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Full-screen formats: opens the overlay when loaded, else reports a failure to show.
  // Banners: makes a hidden, loaded banner visible again.
  void Show();
  void Hide();  // banners
  // A player closed the visible banner: it goes, and its closed callback follows next frame.
  void CloseBanner();
  bool visible() const { return visible_; }
  // No more callbacks; a visible banner disappears.
  void Destroy();

 private:
  friend class AdService;
  AdService& service_;
  AdFormat format_;
  std::string unitId_;
  AdPosition position_;
  State state_ = State::Idle;
  bool visible_ = false;
  int generation_ = 0;  // a newer load or a destroy voids pending deliveries
};

class UnitNetwork {
 public:
  static constexpr const char* kName = "NetworkA";
  // The network's published test identifiers, for test builds.
  static constexpr const char* kTestAppId = "network-a-test-app";
  static constexpr const char* kTestInterstitialId = "network-a-test-interstitial";
  static constexpr const char* kTestBannerId = "network-a-test-banner";
  static constexpr const char* kTestRewardedId = "network-a-test-rewarded";

  explicit UnitNetwork(AdService& service) : service_(service) {}
  // Completion is reported on a later frame; loads asked for before then wait for it.
  void Initialize(const std::string& appId, std::function<void()> onComplete);
  bool initialized() const { return initialized_; }
  std::shared_ptr<AdUnit> Create(AdFormat format, const std::string& unitId,
                                 AdPosition position = AdPosition::Top);
  NetworkTuning tuning;

 private:
  friend class AdService;
  friend class AdUnit;
  AdService& service_;
  bool initialized_ = false;
  long long readyFrame_ = -1;
};

class PlacementListener {
 public:
  virtual ~PlacementListener() = default;
  virtual void OnPlacementReady(const std::string& placementId) = 0;
  virtual void OnPlacementError(const std::string& message) = 0;
  virtual void OnPlacementStart(const std::string& placementId) = 0;
  virtual void OnPlacementFinish(const std::string& placementId, ShowResult result) = 0;
};

class PlacementNetwork {
 public:
  static constexpr const char* kName = "NetworkB";

  explicit PlacementNetwork(AdService& service) : service_(service) {}
  // The listener must be removed before it goes away.
  void AddListener(PlacementListener* listener);
  void RemoveListener(PlacementListener* listener);
  // Placements the game will ask for; each starts loading once the network is initialised,
  // and again after every show or failed load.
  void AddPlacement(const std::string& placementId, AdFormat format);
  void Initialize(const std::string& gameId, bool testMode);
  bool initialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  bool IsReady(const std::string& placementId) const;
  // Shows a ready placement; an unknown or unready one reports a Failed finish.
  void Show(const std::string& placementId);
  NetworkTuning tuning;

 private:
  friend class AdService;
  struct Placement {
    std::string id;
    AdFormat format;
    bool ready = false;
    bool loading = false;
    int failures = 0;
  };
  Placement* Find(const std::string& id);
  const Placement* Find(const std::string& id) const;
  void StartLoad(Placement& p);
  void Notify(const std::function<void(PlacementListener&)>& fn);

  AdService& service_;
  std::vector<PlacementListener*> listeners_;
  std::vector<Placement> placements_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool testMode_ = false;
};

// What is up on screen for the window to draw.
struct FullscreenAd {
  std::string network;
  std::string unit;
  AdFormat format = AdFormat::Interstitial;
  long long shownFrame = 0;
  int framesShown = 0;
};

struct ShownAd {
  std::string network;
  std::string unit;
  AdFormat format = AdFormat::Interstitial;
  long long frame = 0;
};

class AdService : public Service {
 public:
  explicit AdService(Engine& engine);
  ~AdService() override;

  UnitNetwork& networkA() { return networkA_; }
  PlacementNetwork& networkB() { return networkB_; }

  const std::optional<FullscreenAd>& fullscreen() const { return fullscreen_; }
  // The close action of the full-screen overlay (the player's, or the window's).
  void CloseFullscreen();
  // Banners now visible, oldest first.
  std::vector<std::shared_ptr<AdUnit>> VisibleBanners() const;
  const std::vector<ShownAd>& shown() const { return shown_; }

 private:
  friend class AdUnit;
  friend class UnitNetwork;
  friend class PlacementNetwork;
  struct Delivery {
    long long due;
    std::function<void()> fn;
  };
  long long frame() const;
  void After(int frames, std::function<void()> fn);
  bool Fills(float fillRate);
  void Tick();
  void OpenFullscreen(const std::string& network, const std::string& unit, AdFormat format,
                      std::function<void(bool completed)> onClose);
  void NoteShown(const std::string& network, const std::string& unit, AdFormat format);

  Engine& engine_;
  UnitNetwork networkA_;
  PlacementNetwork networkB_;
  std::mt19937_64 rng_;
  std::vector<Delivery> deliveries_;
  std::optional<FullscreenAd> fullscreen_;
  std::function<void(bool)> onFullscreenClose_;
  int fullscreenLimit_ = 0;
  std::vector<std::weak_ptr<AdUnit>> banners_;
  std::vector<ShownAd> shown_;
  int system_ = 0;
};

}  // namespace engine::ads
