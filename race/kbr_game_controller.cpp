/*
 * Runs one level from set-up to result dialog. Start refuses a number the scene has no level for;
 * otherwise it hides the dialogs, places the car, removes the other levels and starts the timer.
 * Progress lives in GameManager, as the Objectives count and GameStatus: GameTimer and
 * OnLevelCheck read them, and Decide shows the next finish point or settles the level. outcome_
 * leaves Playing at most once, which keeps rewards and the result coroutine from running twice and
 * blocks pausing afterwards. Record copies the state into figures the run summary can read after
 * the scene has gone.
 */
#include "race/kbr_game_controller.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/run_summary.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "shell/currency_store.h"
#include "shell/kbr_ads_manager.h"
#include "shell/kbr_save_load.h"
#include "shell/log_events.h"
#include "shell/save_data.h"
#include "tournament/tournament_manager.h"

using namespace engine;

namespace {

// Alpha alone would leave an invisible group still catching touches, so input is switched along
// with it.
void ShowGroup(const Ref<CanvasGroup>& group, bool shown) {
  if (!group) return;
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

// The two flags are independent: a car may have a canvas group, a plain object, both or neither.
void ShowControls(const Player_Attributes& car, bool shown) {
  if (car.isCanvasGroup) ShowGroup(car._PlayerControlsGroup, shown);
  if (car.isGameObject) SetActive(car._PlayerControlsObject, shown);
}

// The player's choice of sound, which every start and resume follows.
void FollowAudioChoice() {
  // Without a progress record the sound stays on.
  AudioListener::SetPause(SaveData::Instance && !SaveData::Instance->UseAudio);
}

// Pads but never cuts: 7 gives "07", 125 gives "125".
std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

std::string LevelEvent(int level, const char* what) {
  return "gameplay_" + std::to_string(level) + "_" + what;
}

const char* OutcomeName(Kbr_GameController::Outcome o) {
  switch (o) {
    case Kbr_GameController::Outcome::Won:
      return "won";
    case Kbr_GameController::Outcome::Lost:
      return "lost";
    case Kbr_GameController::Outcome::Refused:
      return "refused";
    case Kbr_GameController::Outcome::Playing:
      break;
  }
  return "playing";
}

}  // namespace

std::string RewardTypeName(RewardTypes type) {
  return type == RewardTypes::Coins ? "Coins" : "Other";
}

void Kbr_GameController::Awake() {
  // InvokeRepeating in Start and CancelInvoke in Result use this same name; the three strings must
  // match.
  OnMessage("GameTimer", [this] { GameTimer(); });
}

// The leading :: picks the global function; without it this method would call itself.
void Kbr_GameController::InitializeGame() {
  ::InitializeGame();
}

// Levels count from 1 and both limits apply: with PlayableLevels at 10 but eight entries in
// Levels, level 9 does not exist. Later code indexes Levels with the number less one and relies on
// this check.
bool Kbr_GameController::LevelExists(int level) const {
  return level >= 1 && level <= PlayableLevels && level <= static_cast<int>(Levels.size());
}

bool Kbr_GameController::Lost() const {
  // The status is a plain string compared exactly, so this spelling has to match the one that is
  // set on a loss.
  return GameManager::Instance().GameStatus == "Loose";
}

void Kbr_GameController::Start() {
  GameManager& gm = GameManager::Instance();
  // A "Loose" left over from an earlier attempt would make Lost() true from the first moment.
  gm.GameStatus.clear();
  // PauseGame and Result leave the time scale at 0, and the methods that load the next scene don't
  // restore it.
  Time::SetTimeScale(1);
  if (!gm.Initialized) InitializeGame();
  FollowAudioChoice();
  currentLevel = StartLevel = gm.CurrentLevel;
  currentPlayer = gm.CurrentPlayer;
  // Comes before the level check so that a refused level reaches the summary too.
  AddSummary();
  // The car menu sets CurrentLevel up to its track count: a number this scene has no level
  // for cannot be played.
  if (!LevelExists(currentLevel)) {
    outcome_ = Outcome::Refused;
    Record();
    Debug::LogError("Level " + std::to_string(currentLevel) +
                    " does not exist ! Back to the level selection.");
    SceneManager::LoadScene(kLevelSelectionScene);
    return;
  }
  const Level_Data& level = Current();
  isTimerEnabled = level.isTimeBased;
  SetActive(Game_Elements.Timer, isTimerEnabled);
  InitializeLevel();
  CreateEffectsPlayer();
  SpawnPlayer();
  // Must come before the timer and the finish points: it sets LevelTime and GameManager's
  // Objectives, which GameTimer reads.
  ActivateLevel();
  Record();
  if (!level.Objectives.empty()) ShowNextFinishPoint();
  if (isTimerEnabled) {
    // The direct call fills the display at once and already takes a second off: a level of 2:00
    // with objectives first shows 01:59. The repeats follow one second later.
    GameTimer();
    InvokeRepeating("GameTimer", 1, 1);
  }
  Kbr_AdsManager::HideBanner();
  std::string started = LevelEvent(currentLevel, "started");
  LogEvents::Instance().Event(started, started, std::to_string(currentLevel));
}

void Kbr_GameController::InitializeLevel() {
  Time::SetTimeScale(1);
  Game_Dialogues& ui = Game_Elements;
  for (const Ref<GameObject>* hidden :
       {&ui.LevelComplete, &ui.FinalComplete, &ui.LevelFailed, &ui.GameExit, &ui.LoadingScreen,
        &ui.PauseMenu, &ui.HelpScreen})
    SetActive(*hidden, false);
  if (Players.empty()) {
    Debug::LogError("No Players have been assigned in the inspector !");
  } else {
    // Every car and its controls go off here, so that SpawnPlayer can bring up the chosen one
    // alone.
    for (const Player_Attributes& car : Players) {
      SetActive(car.PlayerObject, false);
      ShowControls(car, false);
    }
  }
  const Level_Data& level = Current();
  if (level.Objectives.empty()) {
    Debug::LogError("No Objectives have been defined in the inspector !");
  } else {
    // All finish points start hidden; ShowNextFinishPoint reveals them one at a time.
    for (size_t j = 0; j < level.Objectives.size(); ++j) {
      SetActive(level.Objectives[j].FinishPoint, false);
      if (level.Objectives[j].Instruction.empty())
        Debug::LogWarning("Please write insctruction for Level->" + std::to_string(currentLevel) +
                          " Objective->" + std::to_string(j + 1) + " in the inspector !");
    }
  }
  for (const ItemSpawner& item : level.Items)
    if (item.Item && item.SpawnPoint) SetPlayerPosition(*item.Item, *item.SpawnPoint);
  if (level.GiveReward && level.RewardLevels.empty())
    Debug::LogError("No Rewards have been defined in the inspector !");
}

void Kbr_GameController::CreateEffectsPlayer() {
  AudioSource_Parent = Ref<GameObject>(GameObject::Find("SFXController"));
  GameObject& fx = GameObject::Create("FX_AudioSource");
  if (AudioSource_Parent) {
    Transform& parent = AudioSource_Parent->transform();
    // The world pose is copied before parenting, and the source is made even when there is no
    // SFXController to hang it under.
    fx.transform().SetPositionAndRotation(parent.position(), parent.rotation());
    fx.transform().SetParent(&parent, true);
  }
  fx.AddComponent<AudioSource>();
  FX_AudioSource = Ref<GameObject>(fx);
}

void Kbr_GameController::SpawnPlayer() {
  if (Players.empty()) return;
  // Both ends are checked before Players is indexed below. A bad index leaves the level running
  // without a car.
  if (currentPlayer < 0) {
    Debug::LogError(std::to_string(currentPlayer) + " Index not found");
    return;
  }
  if (currentPlayer >= static_cast<int>(Players.size())) {
    Debug::LogError("Player->" + std::to_string(currentPlayer) +
                    " has not been assigned in the inspector !");
    return;
  }
  // The car is moved before SwitchPlayer turns it on, so onPlayerActivated receives it already at
  // its spawn point. Without a spawn point it stays where the scene put it.
  const Transform* spawn = Current().PrimaryPlayer.SpawnPoint.get();
  if (Players[currentPlayer].PlayerObject && spawn)
    SetPlayerPosition(*Players[currentPlayer].PlayerObject, *spawn);
  SwitchPlayer(currentPlayer, true);
}

// Destroys the objects of the other levels but keeps their entries in Levels, so the index
// currentLevel - 1 stays right. The spawn point is destroyed separately because it need not sit
// under the level object.
void Kbr_GameController::ActivateLevel() {
  for (int i = 0; i < static_cast<int>(Levels.size()); ++i) {
    Level_Data& level = Levels[i];
    if (i == currentLevel - 1) {
      SetActive(level.LevelObject, true);
      continue;
    }
    if (level.PrimaryPlayer.SpawnPoint) Destroy(level.PrimaryPlayer.SpawnPoint->gameObject());
    if (level.LevelObject) Destroy(*level.LevelObject);
  }
  const Level_Data& level = Current();
  GameManager::Instance().Objectives = static_cast<int>(level.Objectives.size());
  ObjectivesLeft = GameManager::Instance().Objectives;
  // One minute and 30 seconds become 90.
  LevelTime = static_cast<float>(level.Minutes * 60 + level.Seconds);
}

void Kbr_GameController::SwitchPlayer(int PlayerIndex, bool isActive) {
  if (PlayerIndex > static_cast<int>(Players.size()) - 1 || PlayerIndex < 0) {
    Debug::LogError("Player at index-> " + std::to_string(PlayerIndex) + " does not exist !");
    return;
  }
  // Has to happen before ActivatePlayer overwrites PlayerMain, the one handle on the previous car.
  // With isActive false the previous car stays on.
  if (PlayerMain && isActive) PlayerMain->SetActive(false);
  // Set before SwitchControls, which compares each index with it.
  currentPlayer = PlayerIndex;
  SwitchControls();
  ActivatePlayer(currentPlayer);
}

void Kbr_GameController::ActivatePlayer(int PlayerIndex) {
  PlayerMain = Players[PlayerIndex].PlayerObject;
  if (!PlayerMain) return;
  PlayerMain->SetActive(true);
  if (onPlayerActivated) onPlayerActivated(*PlayerMain);
}

void Kbr_GameController::DeactivatePlayer(int PlayerIndex, bool isActive) {
  (void)PlayerIndex;
  if (isActive && PlayerMain) PlayerMain->SetActive(false);
}

void Kbr_GameController::SwitchControls() {
  for (int i = 0; i < static_cast<int>(Players.size()); ++i) {
    const Player_Attributes& car = Players[i];
    // Turns on the current car but turns no other off; that is left to SwitchPlayer and
    // InitializeLevel. Controls are set both ways.
    if (i == currentPlayer) SetActive(car.PlayerObject, true);
    ShowControls(car, i == currentPlayer);
  }
}

void Kbr_GameController::SetPlayerPosition(GameObject& Player, const Transform& Position) {
  Player.transform().SetPositionAndRotation(Position.position(), Position.rotation());
}

void Kbr_GameController::GameTimer() {
  if (TimerPaused) return;
  GameManager& gm = GameManager::Instance();
  // The count stands still once the level is lost or no objectives remain, which preserves the
  // time left for ComputeRewards. A value of 65 becomes 64 and shows as 01:04.
  if (LevelTime >= 0 && !Lost() && gm.Objectives >= 1) LevelTime -= 1;
  int t = static_cast<int>(LevelTime);
  minutes = t / 60;
  seconds = t % 60;
  time = TwoDigits(minutes) + ":" + TwoDigits(seconds);
  if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = time;
  // Zero is left out: the branch below handles it and silences the warning.
  if (LevelTime > 0 && LevelTime <= kWarningSeconds) {
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = Color::red();
    SetActive(SFX_Elements.CountDown, true);
    if (gm.Objectives <= 0) SetActive(SFX_Elements.CountDown, false);
  }
  // The exact comparison works because the time starts as a whole number of seconds and drops by
  // 1. Finished objectives rule the loss out.
  if (LevelTime == 0 && !Lost() && gm.Objectives >= 1) {
    SetActive(SFX_Elements.CountDown, false);
    gm.GameLoose(0);
  }
  Record();
}

void Kbr_GameController::OnLevelCheck(int reasonIndex) {
  // Once won or lost, later reports change nothing: the result routine and the reward run
  // once.
  if (outcome_ != Outcome::Playing) return;
  GameManager& gm = GameManager::Instance();
  ObjectivesLeft = gm.Objectives;
  Decide(reasonIndex);
  Record();
}

// Three cases, and their order matters. Objectives left without a loss move on to the next finish
// point; a count of 0 wins, even if the status says lost, because it is tested first; a loss comes
// last. A negative count without a loss changes nothing.
void Kbr_GameController::Decide(int reasonIndex) {
  const Level_Data& level = Current();
  if (ObjectivesLeft >= 1 && !Lost()) {
    if (!level.Objectives.empty())
      ShowNextFinishPoint();
    else
      Debug::LogWarning("No Objectives have been defined in the inspector !");
    return;
  }
  if (ObjectivesLeft == 0) {
    outcome_ = Outcome::Won;
    // By now FinishCount equals the number of objectives, so this call just hides the last finish
    // point.
    if (!level.Objectives.empty())
      ShowNextFinishPoint();
    else
      Debug::LogWarning("No Objectives have been defined in the inspector !");
    // Runs before Result, so the reward texts are filled in before the win dialog opens.
    if (level.GiveReward) ComputeRewards();
    SilenceMusic();
    PlayEffect(SFX_Elements.LevelCompleteSFX);
    StartCoroutine(Result());
    return;
  }
  if (Lost()) {
    outcome_ = Outcome::Lost;
    SilenceMusic();
    if (ReasonBased) {
      if (reasonIndex >= 0 && reasonIndex < static_cast<int>(States.size())) {
        SetActive(Game_Elements.ReasonObject, true);
        if (Game_Elements.GameOverLogo)
          Game_Elements.GameOverLogo->sprite = States[reasonIndex].Icon;
        if (Game_Elements.GameOverText)
          Game_Elements.GameOverText->text = States[reasonIndex].Reason;
      } else {
        Debug::LogError("Game over reason for index " + std::to_string(reasonIndex) +
                        " does not exist !");
      }
    }
    PlayEffect(SFX_Elements.LevelFailedSFX);
    StartCoroutine(Result());
  }
}

// FinishCount is the number of points shown so far. With two objectives the first call shows point
// 0, the second hides 0 and shows 1, and the third hides 1 and leaves the instruction text alone.
// The list must not be empty, since o[0] is read unchecked; the callers test that.
void Kbr_GameController::ShowNextFinishPoint() {
  const std::vector<Objectives_Info>& o = Current().Objectives;
  const int count = static_cast<int>(o.size());
  if (FinishCount == 0) {
    SetActive(o[0].FinishPoint, true);
  } else if (FinishCount < count) {
    SetActive(o[FinishCount - 1].FinishPoint, false);
    SetActive(o[FinishCount].FinishPoint, true);
  } else {
    if (FinishCount == count) SetActive(o[count - 1].FinishPoint, false);
    return;
  }
  if (Game_Elements.InstructionText)
    Game_Elements.InstructionText->text = o[FinishCount].Instruction;
  ++FinishCount;
}

void Kbr_GameController::ComputeRewards() {
  const Level_Data& level = Current();
  if (level.RewardLevels.empty()) {
    Debug::LogError("No rewards have been defined in the inspector !");
    return;
  }
  const int limit = level.Minutes * 60 + level.Seconds;
  // With no time limit there is no share of it left: no tier can be chosen by time.
  if (limit <= 0) return;
  TimePerct = LevelTime / static_cast<float>(limit) * 100;
  // Cutting to a whole percent lets tiers such as 0-49 and 50-100 meet without a gap: 44 of 90
  // seconds left is 48.9, taken as 48. Both ends of a tier count, and the loop doesn't stop at the
  // first match, so overlapping tiers all pay.
  const int p = static_cast<int>(TimePerct);
  int coins = 0;
  for (const Reward_Data& tier : level.RewardLevels) {
    if (p < tier.MinTime || p > tier.MaxTime) continue;
    for (size_t j = 0; j < tier.RewardInfo.size(); ++j) {
      // Keeps the last amount read, not the total; the sum is in coins. Other rewards are logged
      // but not paid.
      reward = tier.RewardInfo[j].RewardAmount;
      Debug::Log("Reward # " + std::to_string(j) + "-> " + std::to_string(reward) + " " +
                 RewardTypeName(tier.RewardInfo[j].RewardType));
      if (tier.RewardInfo[j].RewardType == RewardTypes::Coins && reward > 0) coins += reward;
    }
  }
  // Paid as one sum after all tiers are read. The texts are written even for 0, which clears them.
  if (coins > 0) CurrencyStore::Add(coins);
  coinsPaid_ = coins;
  for (const Ref<Text>& text : Game_Elements.RewardTexts)
    if (text) text->text = coins > 0 ? "+" + std::to_string(coins) + " COINS" : "";
}

void Kbr_GameController::SilenceMusic() {
  for (const Ref<GameObject>& music : SFX_Elements.BGMusicLoops) SetActive(music, false);
}

void Kbr_GameController::PlayEffect(const AudioClipRef& clip) {
  if (!FX_AudioSource || !clip) return;
  if (auto* source = FX_AudioSource->GetComponent<AudioSource>()) source->PlayOneShot(clip);
}

Routine Kbr_GameController::Result() {
  // Stops the ticks before the first wait, so the clock can't run on while the dialog is pending.
  CancelInvoke("GameTimer");
  GameManager::Instance().PauseTimer();
  SetActive(SFX_Elements.CountDown, false);
  if (outcome_ == Outcome::Lost) {
    co_await WaitForSeconds(GameLooseDelay);
    SetActive(Game_Elements.LevelFailed, true);
    std::string failed = LevelEvent(currentLevel, "failed");
    LogEvents::Instance().Event(failed, failed, std::to_string(currentLevel));
    co_await WaitForSeconds(2);
  } else {
    // Progress moves on when the furthest level is won: with 5 saved, winning 5 saves 6, while
    // replaying 2 changes nothing. It is saved before the wait, so leaving during the delay
    // doesn't lose it.
    if (SaveData::Instance && currentLevel == SaveData::Instance->Level) {
      SaveData::Instance->Level = currentLevel + 1;
      Kbr_SaveLoad::SaveProgress();
    }
    co_await WaitForSeconds(GameWinDelay);
    if (currentLevel == PlayableLevels) {
      SetActive(Game_Elements.FinalComplete, true);
      LogEvents::Instance().Event("gameplay_final_completed", "gameplay_final_completed",
                                  std::to_string(currentLevel));
    } else {
      SetActive(Game_Elements.LevelComplete, true);
      std::string completed = LevelEvent(currentLevel, "completed");
      LogEvents::Instance().Event(completed, completed, std::to_string(currentLevel));
    }
    co_await WaitForSeconds(2);
  }
  // Decide's record was taken before a dialog was up; this one includes its name.
  Record();
  Time::SetTimeScale(0);
}

void Kbr_GameController::Update() {
  // Escape (the back key) pauses and resumes a level still being played.
  if (outcome_ != Outcome::Playing || !Input::GetKeyDown(KeyCode::Escape)) return;
  // The menu's own visibility serves as the paused state, so there is no second flag to keep in
  // step.
  if (Game_Elements.PauseMenu && Game_Elements.PauseMenu->activeSelf())
    ResumeGame();
  else
    PauseGame();
}

void Kbr_GameController::PauseGame() {
  // Under a result dialog time already stands still, and resuming would start it again.
  if (outcome_ != Outcome::Playing) return;
  SetActive(Game_Elements.PauseMenu, true);
  Time::SetTimeScale(0);
  // Pausing mutes whatever the player chose; ResumeGame goes back to that choice instead of simply
  // unmuting.
  AudioListener::SetPause(true);
}

void Kbr_GameController::ResumeGame() {
  SetActive(Game_Elements.PauseMenu, false);
  SetActive(Game_Elements.HelpScreen, false);
  SetActive(Game_Elements.GameExit, false);
  Time::SetTimeScale(1);
  FollowAudioChoice();
}

void Kbr_GameController::ShowLoadingScreen() {
  // Leaving from the pause menu: the next scene hears what the player chose.
  FollowAudioChoice();
  SetActive(Game_Elements.LoadingScreen, true);
}

void Kbr_GameController::RetryLevel() {
  LogEvents::Instance().Event("gameplay_retry", "gameplay_retry", std::to_string(currentLevel));
  ShowLoadingScreen();
  // GameManager still holds the same CurrentLevel, so the reloaded scene starts this level again.
  SceneManager::LoadScene(SceneManager::GetActiveSceneName());
}

void Kbr_GameController::NextLevel() {
  if (currentLevel == PlayableLevels) return;
  LogEvents::Instance().Event("gameplay_next", "gameplay_next", std::to_string(currentLevel));
  // Raises the shared number, which the next Start reads; this controller's currentLevel stays at
  // the finished level.
  GameManager::Instance().CurrentLevel += 1;
  ShowLoadingScreen();
  SceneManager::LoadScene(SceneName(NextScene));
}

void Kbr_GameController::MainMenu() {
  // The tournament is cancelled before the scene changes; without a manager there is nothing to
  // cancel.
  if (GameManager::Instance().Mode == GameManager::SelectedMode::TournamentMode)
    if (TournamentManager* t = TournamentManager::Instance())
      t->SelectedTournament().CancelCurrentTournament();
  LogEvents::Instance().Event("gameplay_main_menu", "gameplay_main_menu",
                              std::to_string(currentLevel));
  ShowLoadingScreen();
  SceneManager::LoadScene(SceneName(PreviousScene));
}

void Kbr_GameController::AddSummary() {
  // The figures outlive the scene, so a run that leaves the level still reports it.
  figures_ = std::make_shared<Json>(Json::object());
  // The lambda needs this local copy: naming figures_ inside it would capture the controller
  // itself, which is gone once the scene is.
  std::shared_ptr<Json> figures = figures_;
  Engine::Current().GetService<RunSummary>().AddSection("missions", [figures] { return *figures; });
  Record();
}

void Kbr_GameController::Record() {
  // Does nothing until AddSummary has made the figures. After that each call overwrites the same
  // keys, so the summary shows the latest state.
  if (!figures_) return;
  Json& j = *figures_;
  j["level"] = currentLevel;
  j["state"] = OutcomeName(outcome_);
  j["timed"] = isTimerEnabled;
  j["timeLeft"] = LevelTime;
  j["objectivesLeft"] = GameManager::Instance().Objectives;
  j["coinsPaid"] = coinsPaid_;
  j["savedLevel"] = SaveData::Instance ? SaveData::Instance->Level : 0;
  const Game_Dialogues& ui = Game_Elements;
  std::string dialog;
  if (ui.LevelComplete && ui.LevelComplete->activeSelf()) dialog = "LevelComplete";
  if (ui.FinalComplete && ui.FinalComplete->activeSelf()) dialog = "FinalComplete";
  if (ui.LevelFailed && ui.LevelFailed->activeSelf()) dialog = "LevelFailed";
  j["dialog"] = dialog;
  // The reason counts while its object is showing; otherwise the text may still be what the scene
  // was authored with.
  j["reason"] = ui.ReasonObject && ui.ReasonObject->activeSelf() && ui.GameOverText
                    ? ui.GameOverText->text
                    : "";
}
