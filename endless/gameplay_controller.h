// Runs one endless highway run: the car, the clock, the head-up display, the checkpoints,
// the booster and magnet lifetimes, the hits left, and the end of the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"

namespace engine {
class Rigidbody;
}
class RunItems;

enum class GameState : int { PAUSED = 0, PLAYING = 1, END = 2 };

// What the run summary reports about the run; outlives the controller so that a summary
// written after the scene was left still has the figures.
struct EndlessRunFigures {
  GameState state = GameState::PLAYING;
  int hitsLeft = 3;
  int coinsCollected = 0;
  float timeLeft = 0;
  float distance = 0;
  float secondsPlayed = 0;
  int checkpointsTaken = 0;
  int boostersGranted = 0;
  int magnetsGranted = 0;
  // Set when the run ends: the longest finished run so far (this one included).
  float bestDistance = 0;
  bool newBest = false;
};

// The stored setting that keeps the longest distance of a finished run, in metres.
inline constexpr const char* kBestDistanceKey = "EndlessBestDistance";

// A head-up label showing a figure to one decimal (and a unit), formatted only when the
// figure shown changes.
class OneDecimalLabel {
 public:
  void Show(engine::Text& label, float value, const char* unit);

 private:
  double tenths_ = 0;
  const engine::Text* label_ = nullptr;
  std::string shown_;
};

class GameplayController : public engine::Behaviour {
 public:
  // The registered controller, or null once it is destroyed.
  static GameplayController* Instance();

  GameState currentGameState = GameState::PLAYING;
  std::vector<engine::Prefab> players;
  engine::Ref<engine::Transform> spawnPoint;
  float maxBoosterLifeTime = 1;
  float boosterLifeTime = 0;
  float maxMagnetLifeTime = 1;
  float magnetLifeTime = 0;
  int boltsCollected = 0;
  float gameplayTimeInSeconds = 0;
  float totalGameplayTime = 0;
  float totalDistanceCovered = 0;
  float startGameplayTime = 15;
  float nextCheckpointDistance = 1000;
  engine::Vector3 checkpointSpawnOffset;
  float lastCheckpontPositionZ = 0;
  int allowedHits = 3;
  engine::Prefab checkpointPrefab;
  engine::Ref<engine::GameObject> gamePauseScreen, gameEndScreen, loadingScreen;
  engine::Ref<engine::Text> collectedCoinsText, gameplayTimerText, totalDistanceCoveredText,
      playerSpeedText, allowedHitsText;
  engine::Ref<engine::Image> gameplayTimerFillbar, boosterLifeFillbar, magnetLifeFillbar;
  std::vector<engine::Ref<engine::Image>> boltsCollectedIndicators{3};
  engine::AudioClipRef levelFailedSfx;
  engine::Ref<engine::AudioSource> GamePlaySfx;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::Rigidbody> playerRb;
  // The store's items this run carries (none when not set).
  engine::Ref<RunItems> items;
  int collectedCoins = 0;
  float GameStayTime = 0;

  bool IsBoosterActive() const { return boosterLifeTime > 0; }
  bool IsMagnetActive() const { return magnetLifeTime > 0; }

  void UpdateCoins(int coins);
  void AddBoosterLifeTime(float timeInSeconds);
  void AddMagnetLifeTime(float timeInSeconds);
  void AddHealthCount(float count);
  void AddGameplayTime(float timeInSeconds);
  void ConsumeHit();
  void OnCheckpointPickedCallback();
  void PauseGame();
  void ResumeGame();
  void RestartGame();
  void ExitGame();

  const EndlessRunFigures& figures() const { return *figures_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine EndGame();
  // The steps of the last hit after the count: end routine, silence, failure sound, frozen view.
  void FinishRun();
  void PlaceCheckpoint();
  void RecordBestDistance();
  void RefreshDisplay();
  void RecordFigures();
  void Leave(const std::string& scene);

  static engine::Ref<GameplayController> instance_;
  std::shared_ptr<EndlessRunFigures> figures_ = std::make_shared<EndlessRunFigures>();
  engine::EventHandle checkpointSubscription_ = 0;
  bool runFinished_ = false;
  OneDecimalLabel timerLabel_, distanceLabel_, speedLabel_;
};

// The head-up display's number format: one decimal, half to even, no trailing ".0".
std::string FormatOneDecimal(float value);
