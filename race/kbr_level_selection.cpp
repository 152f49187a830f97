/*
 * Builds the level menu in Start and hands the player's choice on through GameManager. Start
 * gathers the buttons under LevelsPanel in number order, gives each a click listener, then lets
 * SetButtonStates decide which can be pressed. A click runs PlayLevel, which stores the level and
 * starts a coroutine that is handed the address of async. Update reads that same field to drive
 * the fill bar, so the two must keep sharing it.
 */
#include "race/kbr_level_selection.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "race/scene_loading.h"
#include "shell/save_data.h"
#include "shell/sound_manager.h"

using namespace engine;

namespace {

// The whole name must be a number that fits an int: "12" gives 12, while "12a", an empty name or
// an overflowing one gives nothing.
std::optional<int> NumberNamed(const std::string& name) {
  int value = 0;
  const char* end = name.data() + name.size();
  auto [at, error] = std::from_chars(name.data(), end, value);
  if (error != std::errc() || at != end || name.empty()) return std::nullopt;
  return value;
}

}  // namespace

void Kbr_LevelSelection::InitializeGame() {
  ::InitializeGame();
}

std::vector<Ref<Button>> Kbr_LevelSelection::CollectButtons(GameObject& panel) {
  std::vector<std::pair<int, Ref<Button>>> numbered;
  for (Button* button : panel.GetComponentsInChildren<Button>(true)) {
    const std::string& name = button->gameObject().name;
    std::optional<int> number = NumberNamed(name);
    if (!number) {
      Debug::LogError("Level button \"" + name + "\" is not named by a level number: left out.");
      continue;
    }
    numbered.emplace_back(*number, Ref<Button>(button));
  }
  // Hierarchy order may differ from level order. Buttons sharing a number keep the order they were
  // found in.
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Ref<Button>> out;
  for (auto& [number, button] : numbered) out.push_back(button);
  return out;
}

void Kbr_LevelSelection::Start() {
  if (FillBar) FillBar->fillAmount = 0;
  Time::SetTimeScale(1);
  if (!GameManager::Instance().Initialized) InitializeGame();
  // Sound follows the player's choice rather than coming on here.
  AudioListener::SetPause(SaveData::Instance && !SaveData::Instance->UseAudio);
  if (LoadingScreen) LoadingScreen->SetActive(false);
  if (LevelsPanel) LevelButtons = CollectButtons(*LevelsPanel);
  Ref<Kbr_LevelSelection> self(this);
  // The level comes from the position in the sorted list, not from the button's name: buttons
  // named 1, 2 and 4 start levels 1, 2 and 3.
  for (int i = 0; i < static_cast<int>(LevelButtons.size()); ++i) {
    if (!LevelButtons[i]) continue;
    LevelButtons[i]->onClick.AddListener([self, i] {
      if (!self) return;
      self->PlayLevel(i + 1);
      if (self->ButtonClick) SoundManager::Play(*self->ButtonClick, false);
    });
  }
  SetButtonStates();
}

void Kbr_LevelSelection::SetButtonStates() {
  const int reached = SaveData::Instance ? SaveData::Instance->Level : 1;
  for (int i = 0; i < static_cast<int>(LevelButtons.size()); ++i) {
    if (!LevelButtons[i]) continue;
    // With 6 playable levels and level 3 reached, indices 0 to 2 open when Locked. Having reached
    // level 9 still opens no more than 6.
    bool open = i < PlayableLevels && (!Locked || i < reached);
    LevelButtons[i]->interactable = open;
  }
}

void Kbr_LevelSelection::Update() {
  scene_loading::FollowLoad(async, FillBar.get());
  // Once per press: a held key would start the load again every frame.
  if (Application::platform() == RuntimePlatform::Android && Input::GetKeyDown(KeyCode::Escape))
    BackBtn();
}

void Kbr_LevelSelection::PlayLevel(int level) {
  GameManager& gm = GameManager::Instance();
  gm.CurrentLevel = level;
  gm.SessionStatus = 1;
  if (LoadingScreen) LoadingScreen->SetActive(true);
  StartCoroutine(
      scene_loading::LoadAfter(LoadingSequence ? 3.0f : 0.0f, SceneName(NextScene), &async));
}

void Kbr_LevelSelection::BackBtn() {
  SceneManager::LoadScene(SceneName(PreviousScene));
}
