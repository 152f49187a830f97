/*
 * Holds the state of one endless run: a countdown clock, hits left, coins, two timed power-ups and
 * a chain of checkpoints in which picking one places the next. Other objects find it through
 * Instance() and change the run through its public calls, while Update drains the timers and
 * refreshes the display. The clock running out and the last hit both lead to FinishRun, which lets
 * EndGame start a single time. What the run summary reports is copied into a shared record, mostly
 * by RecordFigures.
 */
#include "endless/gameplay_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "endless/checkpoint.h"
#include "endless/magnet_pull.h"
#include "endless/player_control.h"
#include "endless/player_follow_camera.h"
#include "endless/run_items.h"
#include "endless/shell_links.h"
#include "platform/application.h"
#include "platform/physics.h"
#include "platform/run_summary.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "platform/time.h"

using namespace engine;

Ref<GameplayController> GameplayController::instance_;

GameplayController* GameplayController::Instance() {
  return instance_.get();
}

namespace {
double Tenths(float value) {
  // The result is a whole number held in a double, so two values that would show alike compare
  // equal: 12.31 and 12.34 both give 123. A tie such as 0.25 gives 2, not 3.
  return std::nearbyint(static_cast<double>(value) * 10.0);  // half to even
}

// A figure in tenths as the labels show it ("12", "12.5", "-0.5"); digits by hand where
// they are exact, as a label changes nearly every frame.
std::string WriteTenths(double tenths) {
  // Negative zero equals zero here, so -0.04, which rounds to -0 tenths, shows as "0" without a
  // sign.
  if (tenths == 0) return "0";
  char buffer[64];
  // The test is negated so that NaN, which fails every comparison, is caught too. What passes on
  // to the cast below is finite and fits a long long.
  if (!(std::fabs(tenths) < 1e15)) {
    std::snprintf(buffer, sizeof buffer, std::fmod(tenths, 10.0) == 0 ? "%.0f" : "%.1f",
                  tenths / 10.0);
    return buffer;
  }
  // Digits are written backwards from the end of the buffer. For -125 that is 5, the point, 2, 1
  // and then the minus sign, giving "-12.5".
  auto whole = static_cast<long long>(std::fabs(tenths));
  char* end = buffer + sizeof buffer;
  char* p = end;
  if (whole % 10 != 0) {
    *--p = static_cast<char>('0' + whole % 10);
    *--p = '.';
  }
  whole /= 10;
  // The body runs at least once, so a figure below one keeps its leading zero: 5 tenths becomes
  // "0.5".
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  if (tenths < 0) *--p = '-';
  return std::string(p, end);
}
}  // namespace

// The unit is not part of the check for a change, so each label object must be used with one fixed
// unit. The first call always writes, because no label is remembered yet.
void OneDecimalLabel::Show(Text& label, float value, const char* unit) {
  double tenths = Tenths(value);
  // Formatted again only when the figure shown changes, or the label was written elsewhere.
  if (tenths == tenths_ && &label == label_ && label.text == shown_) return;
  tenths_ = tenths;
  label_ = &label;
  shown_ = WriteTenths(tenths);
  shown_ += unit;
  label.text = shown_;
}

std::string FormatOneDecimal(float value) {
  return WriteTenths(Tenths(value));
}

namespace {

const char* StateName(GameState s) {
  switch (s) {
    case GameState::PAUSED:
      return "PAUSED";
    case GameState::PLAYING:
      return "PLAYING";
    case GameState::END:
      return "END";
  }
  // Reached only if the state holds a number outside the three named values.
  return "?";
}

}  // namespace

void GameplayController::Awake() {
  // The first controller to wake keeps the slot. A later one leaves it alone, and OnDestroy clears
  // it only for the registered controller.
  if (!instance_) instance_ = this;
  Time::SetTimeScale(1);
  endless_links::SendAnalytics("endless_mode_started", "endless_mode_started", "started");

  // The callback captures this pointer and not the controller, and reads the fields when it is
  // called, so it reports the latest recorded values.
  std::shared_ptr<EndlessRunFigures> figures = figures_;
  Engine::Current().GetService<RunSummary>().AddSection("endless", [figures] {
    Json j;
    j["state"] = StateName(figures->state);
    j["hitsLeft"] = figures->hitsLeft;
    j["coinsCollected"] = figures->coinsCollected;
    j["timeLeft"] = figures->timeLeft;
    j["distance"] = figures->distance;
    j["secondsPlayed"] = figures->secondsPlayed;
    j["checkpointsTaken"] = figures->checkpointsTaken;
    j["boostersGranted"] = figures->boostersGranted;
    j["magnetsGranted"] = figures->magnetsGranted;
    j["bestDistance"] = figures->bestDistance;
    return j;
  });
  RecordFigures();
}

void GameplayController::OnEnable() {
  Ref<GameplayController> self(this);
  // The event is shared by the checkpoints, so one subscription covers each one the run places.
  // OnDisable needs the handle to unsubscribe.
  checkpointSubscription_ = Checkpoint::OnCheckpointPicked.Subscribe([self] {
    if (self) self->OnCheckpointPickedCallback();
  });
}

void GameplayController::OnDisable() {
  Checkpoint::OnCheckpointPicked.Unsubscribe(checkpointSubscription_);
  checkpointSubscription_ = 0;
}

void GameplayController::OnDestroy() {
  if (instance_ == this) instance_.reset();
}

void GameplayController::Start() {
  Time::SetTargetFrameRate(60);
  endless_links::EnsureProgressLoaded();
  // Both start equal because the timer bar divides the first by the second, which makes it start
  // full.
  gameplayTimeInSeconds = totalGameplayTime = startGameplayTime;

  int index = PlayerPrefs::GetInt("SelectedVehicle", 0);
  // An index outside the list or a missing spawn point creates no car; the search by tag further
  // down then looks for one already in the scene.
  if (index >= 0 && index < static_cast<int>(players.size()) && spawnPoint) {
    GameObject& car = Instantiate(players[index], spawnPoint->position(), spawnPoint->rotation());
    player = &car;
    playerRb = car.GetComponent<Rigidbody>();
  }
  PlaceCheckpoint();
  // Adding zero leaves the total alone and just writes the label.
  UpdateCoins(0);
  if (!player) {
    player = GameObject::FindWithTag("Player");
    if (player) playerRb = player->GetComponent<Rigidbody>();
  }
  // Called after the clock and the player are set up, so StartRun is handed a controller with
  // those fields filled in. RecordFigures follows to pick up what it may have changed.
  if (items) items->StartRun(*this);
  RecordFigures();
}

void GameplayController::Update() {
  // There is no test for PAUSED: a pause sets the time scale to 0, so dt is 0 and the timers stand
  // still.
  if (currentGameState == GameState::END) return;
  float dt = Time::deltaTime();
  // With 0.01 s left and a frame of 0.016 s the clock goes to -0.006, and the run ends on the next
  // Update. Time added in between still saves it.
  if (gameplayTimeInSeconds > 0) {
    gameplayTimeInSeconds -= dt;
    GameStayTime += dt;
  } else {
    currentGameState = GameState::END;
    // A player whose time ran out sees the result and is paid, as after the last hit.
    FinishRun();
  }
  if (magnetLifeTime > 0) magnetLifeTime -= dt;
  if (boosterLifeTime > 0) boosterLifeTime -= dt;
  RefreshDisplay();
  RecordFigures();
}

void GameplayController::RefreshDisplay() {
  if (gameplayTimerFillbar)
    gameplayTimerFillbar->fillAmount = gameplayTimeInSeconds / totalGameplayTime;
  if (gameplayTimerText) timerLabel_.Show(*gameplayTimerText, gameplayTimeInSeconds, "");
  // The maximum starts at 1, so the bar of a power-up that was never granted does not divide by
  // zero.
  if (magnetLifeFillbar) magnetLifeFillbar->fillAmount = magnetLifeTime / maxMagnetLifeTime;
  if (boosterLifeFillbar) boosterLifeFillbar->fillAmount = boosterLifeTime / maxBoosterLifeTime;
  // Each straight to its state: off and on again would disable and enable it every frame.
  for (size_t i = 0; i < boltsCollectedIndicators.size(); ++i)
    if (boltsCollectedIndicators[i])
      boltsCollectedIndicators[i]->gameObject().SetActive(static_cast<int>(i) < boltsCollected);
  if (player && spawnPoint) {
    // This is the straight line from the spawn point, not the length of the path driven.
    totalDistanceCovered =
        Vector3::Distance(player->transform().position(), spawnPoint->position());
    if (totalDistanceCoveredText)
      distanceLabel_.Show(*totalDistanceCoveredText, totalDistanceCovered, " m");
  }
  // Physics reports metres per second; the label says km/h.
  if (playerRb && playerSpeedText)
    speedLabel_.Show(*playerSpeedText, playerRb->velocity().z * 3.6f, " KMPH");
}

// Copies only the figures held in fields of the controller. The counts of checkpoints, boosters
// and magnets, and the best distance, are written where they change.
void GameplayController::RecordFigures() {
  figures_->state = currentGameState;
  figures_->hitsLeft = allowedHits;
  figures_->coinsCollected = collectedCoins;
  figures_->timeLeft = gameplayTimeInSeconds;
  figures_->distance = totalDistanceCovered;
  figures_->secondsPlayed = GameStayTime;
}

void GameplayController::UpdateCoins(int coins) {
  collectedCoins += coins;
  if (collectedCoinsText) collectedCoinsText->text = std::to_string(collectedCoins);
  figures_->coinsCollected = collectedCoins;
}

void GameplayController::AddBoosterLifeTime(float timeInSeconds) {
  // The factor applies to the new grant alone, not to time already running.
  if (items) timeInSeconds *= items->BoosterFactor();
  boosterLifeTime += timeInSeconds;
  // Grants add up and refill the bar: 2 s left plus 5 s granted makes both values 7.
  maxBoosterLifeTime = boosterLifeTime;
  ++figures_->boostersGranted;
}

void GameplayController::AddMagnetLifeTime(float timeInSeconds) {
  magnetLifeTime += timeInSeconds;
  maxMagnetLifeTime = magnetLifeTime;
  ++figures_->magnetsGranted;
  // Granted in the middle of an Update walk, the pickups still to come there pull this frame.
  if (auto* pull = Engine::Current().FindService<MagnetPull>()) pull->Refresh();
}

void GameplayController::AddHealthCount(float count) {
  // With three or more hits left the item has no effect. Below that, the cast drops any fraction,
  // so 1.9 adds 1.
  if (allowedHits > 2) return;
  allowedHits += static_cast<int>(count);
  if (allowedHitsText) allowedHitsText->text = std::to_string(allowedHits);
  figures_->hitsLeft = allowedHits;
}

void GameplayController::AddGameplayTime(float timeInSeconds) {
  gameplayTimeInSeconds += timeInSeconds;
  // The total becomes what is left now, not the sum of all grants: 4 s left plus 10 s shows as 14
  // of 14, a full bar.
  totalGameplayTime = gameplayTimeInSeconds;
}

void GameplayController::ConsumeHit() {
  // An absorbed hit leaves the count, the label and the run as they were.
  if (items && items->AbsorbHit()) return;
  --allowedHits;
  // The run ends at -1; the screen never tells a player they have fewer than none left.
  if (allowedHitsText) allowedHitsText->text = std::to_string(std::max(allowedHits, 0));
  figures_->hitsLeft = allowedHits;
  // Starting from 3, three hits leave 2, 1 and 0; the fourth gives -1 and ends the run.
  if (allowedHits >= 0) return;
  FinishRun();
}

void GameplayController::FinishRun() {
  // The payout happens once, however the run came to its end.
  if (runFinished_) return;
  runFinished_ = true;
  StartCoroutine(EndGame());
  // Must come before PlaySFX, which unmutes the player's effect source again; the other way round
  // the failure sound would be silenced too.
  for (AudioSource* source : FindObjectsOfType<AudioSource>(true)) source->mute = true;
  if (player)
    if (auto* control = player->GetComponent<PlayerControl>()) control->PlaySFX(levelFailedSfx);
  if (auto* camera = FindObjectOfType<PlayerFollowCamera>()) camera->SetEnabled(false);
}

Routine GameplayController::EndGame() {
  // Needed when the last hit ended the run; when the clock did, Update has already set it.
  currentGameState = GameState::END;
  // Before the end screen shows: it reads the best distance.
  RecordBestDistance();
  if (gameEndScreen) gameEndScreen->SetActive(true);
  endless_links::PayCoins(collectedCoins);
  if (GamePlaySfx) GamePlaySfx->mute = true;
  endless_links::SendAnalytics(
      "endless_mode_failed", "endless_mode_failed",
      "StayTime " + std::to_string(static_cast<int>(GameStayTime)) + " Seconds");
  RecordFigures();
  // The payout and the record are done before this wait, so they do not depend on the scene
  // lasting another second.
  co_await WaitForSeconds(1);
  endless_links::ShowInterstitial();
}

void GameplayController::RecordBestDistance() {
  // Where the car is now: the last hit may come between two display refreshes.
  if (player && spawnPoint)
    totalDistanceCovered =
        Vector3::Distance(player->transform().position(), spawnPoint->position());
  float before = PlayerPrefs::GetFloat(kBestDistanceKey, 0);
  // Strictly greater, so equalling the stored distance is not a new best and writes nothing.
  figures_->newBest = totalDistanceCovered > before;
  figures_->bestDistance = std::max(before, totalDistanceCovered);
  if (figures_->newBest) PlayerPrefs::SetFloat(kBestDistanceKey, totalDistanceCovered);
  RecordFigures();
}

void GameplayController::PlaceCheckpoint() {
  if (!checkpointPrefab) return;
  // Measured from the z of the previous checkpoint, so the offset's z counts again each time: with
  // an offset of 5 and a distance of 1000 they stand at 1005, 2010 and so on.
  Vector3 at =
      checkpointSpawnOffset + Vector3(0, 0, 1) * (nextCheckpointDistance + lastCheckpontPositionZ);
  GameObject& checkpoint = Instantiate(checkpointPrefab, at, Quaternion::identity());
  lastCheckpontPositionZ = checkpoint.transform().position().z;
}

void GameplayController::OnCheckpointPickedCallback() {
  ++figures_->checkpointsTaken;
  PlaceCheckpoint();
}

void GameplayController::PauseGame() {
  // The time scale and the listener's pause are global, so every way out of a pause has to restore
  // both, as ResumeGame and Leave do.
  Time::SetTimeScale(0);
  AudioListener::SetPause(true);
  currentGameState = GameState::PAUSED;
  if (gamePauseScreen) gamePauseScreen->SetActive(true);
  RecordFigures();
}

void GameplayController::ResumeGame() {
  Time::SetTimeScale(1);
  // Back to where the player's sound switch has it, not simply on.
  AudioListener::SetPause(!endless_links::SoundOn());
  currentGameState = GameState::PLAYING;
  if (gamePauseScreen) gamePauseScreen->SetActive(false);
  RecordFigures();
}

void GameplayController::Leave(const std::string& scene) {
  Time::SetTimeScale(1);
  AudioListener::SetPause(!endless_links::SoundOn());
  // Makes Update return at once while the next scene loads, so the clock cannot run out and pay
  // the coins of a run that was left.
  currentGameState = GameState::END;
  // PauseMenu ignores its keys while this screen is active.
  if (loadingScreen) loadingScreen->SetActive(true);
  RecordFigures();
  SceneManager::LoadSceneAsync(scene);
}

void GameplayController::RestartGame() {
  Leave(SceneManager::GetActiveSceneName());
}

void GameplayController::ExitGame() {
  Leave("MainMenu");
}
