/*
 * Simulates two ad networks on one queue of delayed callbacks. Loads, shows and closes hand a
 * function to After, and Tick runs it on a later frame, in the order queued among those due
 * together. Both networks share AdService's single full-screen slot, its random generator and its
 * list of shown ads. Opening the slot stores a close function, which CloseFullscreen queues and
 * which then moves the unit or placement on. Load deliveries check their target again, by weak
 * pointer and generation or by placement id, because it may have changed while they waited.
 */
#include "platform/ads.h"

#include <algorithm>

#include "platform/run_summary.h"

namespace engine::ads {

namespace {
constexpr uint64_t kSeedSalt = 0xad5a17e5c0ffee01ull;  // keeps ad draws apart from the game's
}

std::string FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "unknown";
}

std::string Reward::ToString() const {
  std::string amountText = std::to_string(amount);
  // The decimal point stops the trimming, so zeros of the whole part survive: 10 goes "10.000000",
  // "10.", "10", and 2.5 ends as "2.5".
  amountText.erase(amountText.find_last_not_of('0') + 1);
  if (!amountText.empty() && amountText.back() == '.') amountText.pop_back();
  return amountText + " " + type;
}

// ---- network A's ad units ----

AdUnit::AdUnit(AdService& service, AdFormat format, std::string unitId, AdPosition position)
    : service_(service), format_(format), unitId_(std::move(unitId)), position_(position) {}

void AdUnit::Load() {
  if (state_ == State::Destroyed || state_ == State::Showing) return;
  state_ = State::Loading;
  visible_ = false;
  // Two quick loads report once: the first delivery finds a newer generation and drops out.
  int generation = ++generation_;
  UnitNetwork& network = service_.networkA_;
  // With readyFrame_ 20 and loadFrames 45, a load asked for at frame 5 waits 45 + 15 = 60 frames.
  // If Initialize was never called, readyFrame_ is -1 and nothing is added.
  int delay = network.tuning.loadFrames;
  // Loads asked for during initialisation wait for it, as the real thing does.
  if (!network.initialized_ && network.readyFrame_ >= 0)
    delay += static_cast<int>(std::max<long long>(0, network.readyFrame_ - service_.frame()));
  std::weak_ptr<AdUnit> weak = weak_from_this();
  service_.After(delay, [weak, generation] {
    auto self = weak.lock();
    if (!self || self->generation_ != generation) return;
    AdService& s = self->service_;
    std::string failure;
    // The random draw comes last, so a load refused for the other reasons leaves the sequence of
    // draws untouched.
    if (!s.networkA_.initialized_)
      failure = "The network is not initialised";
    else if (self->unitId_.empty())
      failure = "Invalid ad unit id";
    else if (!s.Fills(s.networkA_.tuning.fillRate))
      failure = "No fill: no ad to show";
    if (!failure.empty()) {
      self->state_ = State::Failed;
      self->onFailedToLoad.Raise(failure);
      return;
    }
    // The state changes before the event is raised, so a handler of onLoaded can call Show
    // directly.
    self->state_ = State::Loaded;
    if (self->format_ == AdFormat::Banner) {
      self->visible_ = true;
      s.banners_.push_back(self);
      s.NoteShown(UnitNetwork::kName, self->unitId_, AdFormat::Banner);
    }
    self->onLoaded.Raise(self->unitId_);
  });
}

void AdUnit::Show() {
  if (format_ == AdFormat::Banner) {
    if (state_ == State::Loaded) visible_ = true;
    return;
  }
  std::weak_ptr<AdUnit> weak = weak_from_this();
  if (state_ != State::Loaded || service_.fullscreen_) {
    std::string why =
        state_ != State::Loaded ? "The ad is not ready to be shown" : "Another ad is showing";
    service_.After(1, [weak, why] {
      if (auto self = weak.lock(); self && self->state_ != State::Destroyed)
        self->onFailedToShow.Raise(why);
    });
    return;
  }
  // Set at once, so a second Show before the close is refused and a Load is ignored.
  state_ = State::Showing;
  // The overlay keeps the unit alive until it has reported its close.
  std::shared_ptr<AdUnit> self = shared_from_this();
  // The reward is raised before the close. A unit destroyed while its ad was up reports neither.
  service_.OpenFullscreen(UnitNetwork::kName, unitId_, format_, [self](bool completed) {
    if (self->state_ == State::Destroyed) return;
    self->state_ = State::Closed;
    if (self->format_ == AdFormat::Rewarded && completed) self->onEarnedReward.Raise(Reward{});
    self->onClosed.Raise(self->unitId_);
  });
  // Queued before a close of this ad can be, so the opening is delivered ahead of it.
  service_.After(1, [weak] {
    if (auto s = weak.lock(); s && s->state_ == State::Showing) s->onOpening.Raise(s->unitId_);
  });
}

void AdUnit::Hide() {
  visible_ = false;
}

// The state stays Loaded, so Show can bring the same banner back. A Load or Destroy before the
// next frame changes the generation and cancels the closed event.
void AdUnit::CloseBanner() {
  if (format_ != AdFormat::Banner || !visible_) return;
  visible_ = false;
  std::weak_ptr<AdUnit> weak = weak_from_this();
  int generation = generation_;
  service_.After(1, [weak, generation] {
    if (auto self = weak.lock(); self && self->generation_ == generation)
      self->onClosed.Raise(self->unitId_);
  });
}

void AdUnit::Destroy() {
  state_ = State::Destroyed;
  visible_ = false;
  // Voids a waiting load or banner close; the other deliveries check the state instead.
  ++generation_;
}

void UnitNetwork::Initialize(const std::string&, std::function<void()> onComplete) {
  if (initialized_ || readyFrame_ >= 0) {
    if (onComplete) service_.After(1, std::move(onComplete));
    return;
  }
  // Also marks initialisation as begun, so a repeated call does not queue a second one.
  readyFrame_ = service_.frame() + tuning.initFrames;
  service_.After(tuning.initFrames, [this, onComplete = std::move(onComplete)] {
    initialized_ = true;
    if (onComplete) onComplete();
  });
}

std::shared_ptr<AdUnit> UnitNetwork::Create(AdFormat format, const std::string& unitId,
                                            AdPosition position) {
  return std::make_shared<AdUnit>(service_, format, unitId, position);
}

// ---- network B's placements ----

void PlacementNetwork::AddListener(PlacementListener* listener) {
  // A listener added twice is still told once per event.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void PlacementNetwork::RemoveListener(PlacementListener* listener) {
  std::erase(listeners_, listener);
}

void PlacementNetwork::AddPlacement(const std::string& placementId, AdFormat format) {
  // A repeated id keeps its first entry, format included.
  if (placementId.empty() || Find(placementId)) return;
  placements_.push_back(Placement{placementId, format});
  // Before initialisation nothing starts here; the delivery queued by Initialize loads the
  // placements gathered so far.
  if (initialized_) StartLoad(placements_.back());
}

void PlacementNetwork::Initialize(const std::string& gameId, bool testMode) {
  if (initialized_ || initializing_) return;
  testMode_ = testMode;
  // initializing_ is still false here, so a later call with a proper id can go ahead.
  if (gameId.empty()) {
    service_.After(1, [this] {
      Notify([](PlacementListener& l) { l.OnPlacementError("NetworkB: invalid game id"); });
    });
    return;
  }
  initializing_ = true;
  service_.After(tuning.initFrames, [this] {
    initialized_ = true;
    // StartLoad only queues work and calls no listener, so placements_ cannot grow during this
    // loop.
    for (Placement& p : placements_) StartLoad(p);
  });
}

bool PlacementNetwork::IsReady(const std::string& placementId) const {
  const Placement* p = Find(placementId);
  return p && p->ready;
}

void PlacementNetwork::Show(const std::string& placementId) {
  Placement* p = Find(placementId);
  if (!p || !p->ready || service_.fullscreen_) {
    service_.After(1, [this, placementId] {
      Notify([&](PlacementListener& l) { l.OnPlacementFinish(placementId, ShowResult::Failed); });
    });
    return;
  }
  // Cleared on opening, so IsReady is false while the ad is up; the next load starts only after
  // its close is reported.
  p->ready = false;
  service_.OpenFullscreen(kName, placementId, p->format, [this, placementId](bool completed) {
    ShowResult result = completed ? ShowResult::Finished : ShowResult::Skipped;
    Notify([&](PlacementListener& l) { l.OnPlacementFinish(placementId, result); });
    // Looked up afresh because a listener may have added a placement, which can move the vector's
    // elements.
    if (Placement* q = Find(placementId)) StartLoad(*q);
  });
  service_.After(1, [this, placementId] {
    Notify([&](PlacementListener& l) { l.OnPlacementStart(placementId); });
  });
}

PlacementNetwork::Placement* PlacementNetwork::Find(const std::string& id) {
  for (Placement& p : placements_)
    if (p.id == id) return &p;
  return nullptr;
}

const PlacementNetwork::Placement* PlacementNetwork::Find(const std::string& id) const {
  for (const Placement& p : placements_)
    if (p.id == id) return &p;
  return nullptr;
}

// The wait doubles with each failure in a row: loadFrames 45 gives 45, 90, 180, 360, 720, then
// 1440, where the shift stops at 5. The 1800 bound matters only for longer loads, such as 60,
// where 60 × 32 = 1920 is cut.
void PlacementNetwork::StartLoad(Placement& placement) {
  if (placement.loading || placement.ready) return;
  placement.loading = true;
  // Failed loads retry by themselves, waiting longer each time (up to half a minute).
  int delay = std::min(tuning.loadFrames << std::min(placement.failures, 5), 1800);
  // The id is copied rather than the reference, since the placement may have moved by the time
  // this runs.
  service_.After(delay, [this, id = placement.id] {
    Placement* p = Find(id);
    if (!p) return;
    p->loading = false;
    if (service_.Fills(tuning.fillRate)) {
      // Ready is set before listeners hear of it, so one may call Show from OnPlacementReady.
      // Clearing the failures returns the next load to the shortest wait.
      p->ready = true;
      p->failures = 0;
      Notify([&](PlacementListener& l) { l.OnPlacementReady(id); });
    } else {
      ++p->failures;
      Notify([&](PlacementListener& l) {
        l.OnPlacementError("NetworkB: no fill for placement " + id);
      });
      StartLoad(*p);
    }
  });
}

void PlacementNetwork::Notify(const std::function<void(PlacementListener&)>& fn) {
  // A listener may remove itself (or another) while being told.
  std::vector<PlacementListener*> snapshot = listeners_;
  // The check against the live list skips a listener removed earlier in this round; one added
  // during it waits for the next event.
  for (PlacementListener* l : snapshot)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
}

// ---- the service ----

AdService::AdService(Engine& engine)
    : engine_(engine), networkA_(*this), networkB_(*this), rng_(engine.options().seed ^ kSeedSalt) {
  system_ = engine_.AddSystem(SystemPhase::AfterUpdate, [this] { Tick(); });
  engine_.GetService<RunSummary>().AddSection("ads", [this] {
    Json list = Json::array();
    for (const ShownAd& ad : shown_)
      list.push_back(Json{{"network", ad.network},
                          {"format", FormatName(ad.format)},
                          {"unit", ad.unit},
                          {"frame", ad.frame}});
    return Json{{"count", shown_.size()}, {"shown", list}};
  });
}

AdService::~AdService() {
  // The system and the summary section both hold functions that capture this, so they must go
  // before the service does.
  engine_.RemoveSystem(system_);
  if (auto* summary = engine_.FindService<RunSummary>()) summary->RemoveSection("ads");
}

long long AdService::frame() const {
  return engine_.time().frameCount;
}

void AdService::After(int frames, std::function<void()> fn) {
  // At least one frame ahead, so even a zero delay cannot run in the same frame's Tick.
  deliveries_.push_back(Delivery{frame() + std::max(frames, 1), std::move(fn)});
}

bool AdService::Fills(float fillRate) {
  // Each call advances the generator both networks share, so an extra draw shifts the outcomes
  // after it.
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_) < fillRate;
}

void AdService::Tick() {
  long long now = frame();
  // Due functions leave the queue before any runs, because they may call After and grow
  // deliveries_, which would invalidate the iterator.
  std::vector<std::function<void()>> due;
  for (auto it = deliveries_.begin(); it != deliveries_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(it->fn));
      it = deliveries_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& fn : due) fn();
  std::erase_if(banners_, [](const std::weak_ptr<AdUnit>& b) { return b.expired(); });
  if (fullscreen_ && ++fullscreen_->framesShown >= fullscreenLimit_) CloseFullscreen();
}

void AdService::OpenFullscreen(const std::string& network, const std::string& unit, AdFormat format,
                               std::function<void(bool)> onClose) {
  // Callers must first check that the slot is empty, or the previous ad's close function would be
  // lost.
  fullscreen_ = FullscreenAd{network, unit, format, frame(), 0};
  onFullscreenClose_ = std::move(onClose);
  fullscreenLimit_ =
      network == UnitNetwork::kName ? networkA_.tuning.showFrames : networkB_.tuning.showFrames;
  NoteShown(network, unit, format);
}

void AdService::CloseFullscreen() {
  if (!fullscreen_) return;
  // Read before the slot is reset. With a limit of 300, closing at 299 frames counts as not
  // completed: no reward from network A, Skipped from network B.
  bool completed = fullscreen_->framesShown >= fullscreenLimit_;
  auto onClose = std::move(onFullscreenClose_);
  onFullscreenClose_ = nullptr;
  fullscreen_.reset();
  if (onClose) After(1, [onClose, completed] { onClose(completed); });
}

std::vector<std::shared_ptr<AdUnit>> AdService::VisibleBanners() const {
  std::vector<std::shared_ptr<AdUnit>> out;
  // Hidden banners keep their entry, so Show after Hide needs no new one.
  for (const auto& weak : banners_)
    if (auto b = weak.lock(); b && b->visible_ && b->state_ != AdUnit::State::Destroyed)
      out.push_back(b);
  return out;
}

void AdService::NoteShown(const std::string& network, const std::string& unit, AdFormat format) {
  shown_.push_back(ShownAd{network, unit, format, frame()});
}

}  // namespace engine::ads
