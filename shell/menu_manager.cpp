/*
 * Runs the menu as a state machine: handlers change the state, a selected index or the game mode,
 * and UpdateUI then hides the screens and fills the one that fits. Awake reads the record, merges
 * the locks and picks the starting car before Start draws the first screen. Choices are kept in
 * PlayerPrefs and the GameManager, and the screens are filled by reading them back. The arrows
 * wrap the car and track indices, and the fill methods rely on that range, checking only for empty
 * lists.
 */
#include "shell/menu_manager.h"

#include <utility>

#include "platform/input.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "shell/analytics_bridge.h"
#include "shell/currency_store.h"
#include "shell/display_settings.h"
#include "shell/game_manager.h"
#include "shell/kbr_ads_manager.h"
#include "shell/race_settings.h"
#include "shell/save_data.h"
#include "shell/sound_manager.h"
#include "ui/ui_caption.h"

using namespace engine;

Event<> MenuManager::CoinUpdate;

namespace {

// The second modulo repairs the negative remainder C++ gives for negative values: with 5 entries,
// -1 becomes (-1 + 5) % 5 = 4, and 5 becomes 0. An empty list gives 0, so callers must still check
// for emptiness before indexing.
int Wrap(int value, int count) {
  return count <= 0 ? 0 : ((value % count) + count) % count;
}

}  // namespace

void MenuManager::Awake() {
  // The record is read before the guarded start-up below; a run that opens here must not
  // find it missing.
  EnsureGameInitialized();
  if (!SaveData::Instance->RemoveAds) {
    Kbr_AdsManager::ShowInterstitial(0);
    Kbr_AdsManager::ShowBanner(0);
  }
  if (SaveData::Instance->UnlockCars) {
    SetActive(unlockAllCarBtn, false);
  } else {
    // The callback captures its own copy of the reference instead of this, so it reads no menu
    // member when the delay is over.
    Ref<GameObject> offer = CarOfferPanel;
    StartCoroutine(AfterSeconds(0.5f, [offer] { SetActive(offer, true); }));
  }
  LoadValues();
}

void MenuManager::LoadValues() {
  CurrencyStore::Get();
  display_settings::Apply();
  // Covers every car before any preview can happen, because the first call per material is also
  // the one that records the scene's own colour.
  for (MenuVehicle& v : menuVehicles) ApplyStoredLook(v);
  // Both free-race choices go back to 1 whenever the menu is opened, whatever was picked on an
  // earlier visit.
  PlayerPrefs::SetInt(RaceSettings::kOpponents, 1);
  PlayerPrefs::SetInt(RaceSettings::kLaps, 1);
  // The locks first: the car to start on must be one the player owns.
  MergeLocks();
  vehicleIndex = OwnedChoice();
  // A choice stored before a progress reset can name a car locked again; the endless run
  // reads the stored choice too.
  if (PlayerPrefs::HasKey(kSelectedVehicleKey) &&
      PlayerPrefs::GetInt(kSelectedVehicleKey) != vehicleIndex)
    PlayerPrefs::SetInt(kSelectedVehicleKey, vehicleIndex);
}

// Prefers the stored choice, then the first unlocked car, then index 0 even if that car is locked.
// A stored index is wrapped first, so 7 among 5 cars means car 2. The unlocked flags must already
// be merged with the record, which is why LoadValues calls MergeLocks before this.
int MenuManager::OwnedChoice() const {
  int count = static_cast<int>(menuVehicles.size());
  if (count == 0) return 0;
  if (PlayerPrefs::HasKey(kSelectedVehicleKey)) {
    int chosen = Wrap(PlayerPrefs::GetInt(kSelectedVehicleKey), count);
    if (menuVehicles[chosen].unlocked) return chosen;
  }
  for (int i = 0; i < count; ++i)
    if (menuVehicles[i].unlocked) return i;
  return 0;
}

// Browsing the garage leaves the chosen car on the turntable, not the last one looked at.
void MenuManager::RestoreChosenVehicle() {
  // The browsed car is noted as the previous one so that ShowCurrentVehicle can pass its heading
  // on to the chosen car.
  prevVehicleIndex = vehicleIndex;
  vehicleIndex = OwnedChoice();
  ShowCurrentVehicle(true);
}

// Joins the scene's flags with the record so that, within the saved arrays, whatever either side
// has unlocked is unlocked on both. The arrays have opposite senses: true in Player_Locked means
// locked, true in unlockedLevel means open. The scene's unlocked entries must go into the record
// before the flags are read back, or the read would lock them again. The record changes in memory
// only; nothing is saved here.
void MenuManager::MergeLocks() {
  SaveData& data = *SaveData::Instance;
  // A Level of 3 opens entries 0, 1 and 2; a Level beyond the array opens all of it.
  for (int i = 0; i < data.Level && i < static_cast<int>(data.unlockedLevel.size()); ++i)
    data.unlockedLevel[i] = true;
  for (size_t i = 0; i < menuVehicles.size() && i < data.Player_Locked.size(); ++i)
    if (menuVehicles[i].unlocked) data.Player_Locked[i] = false;
  // A car or track beyond the saved arrays stays locked.
  for (size_t i = 0; i < menuVehicles.size(); ++i)
    menuVehicles[i].unlocked = i < data.Player_Locked.size() && !data.Player_Locked[i];
  for (size_t i = 0; i < menuTracks.size() && i < data.unlockedLevel.size(); ++i)
    if (menuTracks[i].unlocked) data.unlockedLevel[i] = true;
  for (size_t i = 0; i < menuTracks.size(); ++i)
    menuTracks[i].unlocked = i < data.unlockedLevel.size() && data.unlockedLevel[i];
}

void MenuManager::Start() {
  // Comes before UpdateUI because it may change the state, and the first screen drawn should
  // already be the track list.
  ReturnFromRace();
  ShowCurrentVehicle(false);
  UpdateUI();
  AnalyticsBridge::Event("level_selection_started", "level_selection_started", "started");
}

void MenuManager::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Back();
  RotateTurntable();
  AnimateStatBars();
}

// Back from a race the player lands on the mode's track list, not on the menu's first screen.
void MenuManager::ReturnFromRace() {
  GameManager& gm = GameManager::Instance();
  // Taken and reset to -1 before any of the checks, so that a value this visit does not use cannot
  // open the track list on a later one.
  const int track = std::exchange(gm.TrackToShow, -1);
  if (gm.Mode != GameManager::SelectedMode::CareerMode &&
      gm.Mode != GameManager::SelectedMode::FreeMode)
    return;
  if (track < 0 || track >= static_cast<int>(menuTracks.size())) return;
  trackIndex = track;
  state = State::TrackSelect;
}

void MenuManager::PlayButtonSound() {
  if (buttonSound) SoundManager::Play(*buttonSound, false);
}

void MenuManager::VehicleSelect() {
  PlayButtonSound();
  state = State::VehicleSelect;
  UpdateUI();
}

void MenuManager::TrackSelect() {
  PlayButtonSound();
  state = State::TrackSelect;
  UpdateUI();
}

void MenuManager::Customize() {
  PlayButtonSound();
  state = State::Customize;
  UpdateUI();
}

// Acts as a toggle: the first press remembers the screen it came from and the second returns
// there. previousState is written only on entry, so Settings never becomes its own way back.
void MenuManager::Settings() {
  PlayButtonSound();
  if (state == State::Settings) {
    state = previousState;
  } else {
    previousState = state;
    state = State::Settings;
  }
  UpdateUI();
}

void MenuManager::Back() {
  PlayButtonSound();
  switch (state) {
    case State::Main:
      // The back key's meaning on every other screen: one step back, here to the main menu.
      LoadPrevScene();
      return;
    // The car and mode screens lead back to each other, so this step also serves as the way
    // forward after a car is chosen; the main menu is reached through MainMenuBtn.
    case State::VehicleSelect:
      RestoreChosenVehicle();
      state = State::ModeSelect;
      break;
    case State::ModeSelect:
      state = State::VehicleSelect;
      break;
    case State::TrackSelect:
      state = State::ModeSelect;
      break;
    case State::Customize:
      // Drops what was tried on but not paid for, so the car returns to its stored look before the
      // car screen shows it.
      RevertCustomization();
      state = State::VehicleSelect;
      break;
    case State::Settings:
      state = previousState;
      break;
    case State::Loading:
      return;  // the next scene is on its way
  }
  UpdateUI();
}

void MenuManager::MainMenuBtn() {
  PlayButtonSound();
  if (state != State::VehicleSelect && state != State::ModeSelect) return;
  if (state == State::VehicleSelect) RestoreChosenVehicle();
  state = State::Main;
  UpdateUI();
}

void MenuManager::NextArrow() {
  PlayButtonSound();
  if (state == State::VehicleSelect) {
    // Noted before the index moves, so that the next car appears at the heading the last one had.
    prevVehicleIndex = vehicleIndex;
    vehicleIndex = Wrap(vehicleIndex + 1, static_cast<int>(menuVehicles.size()));
    ShowCurrentVehicle(true);
  } else if (state == State::TrackSelect) {
    trackIndex = Wrap(trackIndex + 1, static_cast<int>(menuTracks.size()));
  }
  UpdateUI();
}

void MenuManager::PreviousArrow() {
  PlayButtonSound();
  if (state == State::VehicleSelect) {
    prevVehicleIndex = vehicleIndex;
    vehicleIndex = Wrap(vehicleIndex - 1, static_cast<int>(menuVehicles.size()));
    ShowCurrentVehicle(true);
  } else if (state == State::TrackSelect) {
    trackIndex = Wrap(trackIndex - 1, static_cast<int>(menuTracks.size()));
  }
  UpdateUI();
}

void MenuManager::ChooseVehicle() {
  PlayerPrefs::SetInt(kSelectedVehicleKey, vehicleIndex);
  if (!SaveData::Instance->UnlockTracks) {
    Ref<GameObject> offer = TrackOfferPanel;
    StartCoroutine(AfterSeconds(0.1f, [offer] { SetActive(offer, true); }));
  }
  // Here Back moves on from the car screen to the mode screen. It also reselects the car from the
  // stored choice, so the preference has to be written first; otherwise the turntable would return
  // to the earlier car.
  Back();
}

void MenuManager::LoadPrevScene() {
  async = SceneManager::LoadSceneAsync(kMainMenuScene);
}

// Names are matched exactly. One that matches none leaves the mode as it was and still goes on to
// the track screen, which then shows the panel of that older mode.
void MenuManager::OnClickModeBtn(const std::string& ModeName) {
  GameManager& gm = GameManager::Instance();
  bool endless = ModeName == "Endless";
  if (ModeName == "Career")
    gm.Mode = GameManager::SelectedMode::CareerMode;
  else if (ModeName == "Free") {
    gm.Mode = GameManager::SelectedMode::FreeMode;
    // Free mode's Play leaves the track number as the scenery choice made it; until one is
    // made the race runs on the track's own scenery, never on a number that names none.
    if (!menuTracks.empty()) gm.CurrentTrack = menuTracks[trackIndex].trackNo;
  } else if (ModeName == "Tournament")
    gm.Mode = GameManager::SelectedMode::TournamentMode;
  else if (endless)
    gm.Mode = GameManager::SelectedMode::EndlessMode;
  UserSelectedMode = ModeName;
  SetActive(ModeSelectionPanel, false);
  state = State::TrackSelect;
  // The endless run starts loading at once. UpdateUI is skipped because in this state it would
  // hide the loading panel and show the endless panel instead.
  if (endless) {
    SetActive(loadingPanel, true);
    StartCoroutine(LoadWithBar(kEndlessScene, true));
  } else {
    UpdateUI();
  }
}

bool MenuManager::IsFreeMode() const {
  return GameManager::Instance().Mode == GameManager::SelectedMode::FreeMode;
}

// Redraws everything from the current state, so handlers call it after their changes. It raises
// CoinUpdate first, which also refreshes labels outside this class; a subscriber must not call
// UpdateUI in turn, or the two would recurse without end.
void MenuManager::UpdateUI() {
  CoinUpdate.Raise();
  std::string balance = std::to_string(CurrencyStore::Get());
  if (playerCurrency) playerCurrency->text = balance;
  if (playerCurrency1) playerCurrency1->text = balance;

  // Hiding all of these first means no transition has to know which screen was open. A new
  // screen's panel belongs in this list, or it would stay visible after the state changes.
  for (auto* panel :
       {&mainPanel, &ModeSelectionPanel, &CareerModePanel, &FreeModePanel, &EndlessModePanel,
        &TournamentModePanel, &vehicleSelectPanel, &customizePanel, &settingsPanel, &loadingPanel})
    SetActive(*panel, false);
  // Every screen sets the title, so none is left over from the screen before.
  auto title = [this](const char* text) {
    if (menuState) menuState->text = text;
  };
  switch (state) {
    case State::Main:
      SetActive(mainPanel, true);
      title("");
      break;
    case State::VehicleSelect:
      SetActive(vehicleSelectPanel, true);
      FillVehicleScreen();
      title("VEHICLE SELECT");
      break;
    case State::ModeSelect:
      SetActive(ModeSelectionPanel, true);
      title("MODE SELECT");
      break;
    case State::TrackSelect:
      // One state serves four panels, so the mode must be set before the state is drawn.
      switch (GameManager::Instance().Mode) {
        case GameManager::SelectedMode::CareerMode:
          SetActive(CareerModePanel, true);
          FillTrackWidgets(careerTrack);
          title("TRACK SELECT");
          break;
        case GameManager::SelectedMode::FreeMode:
          SetActive(FreeModePanel, true);
          FillTrackWidgets(freeTrack);
          FillFreeOptions();
          title("TRACK SELECT");
          break;
        // Neither lists tracks: the endless run has one road, a tournament draws its own.
        case GameManager::SelectedMode::EndlessMode:
          SetActive(EndlessModePanel, true);
          title("ENDLESS");
          break;
        case GameManager::SelectedMode::TournamentMode:
          SetActive(TournamentModePanel, true);
          title("TOURNAMENT");
          break;
      }
      break;
    case State::Customize:
      SetActive(customizePanel, true);
      if (customize.total) customize.total->text = std::to_string(CustomizeTotal());
      MarkCustomization();
      title("CUSTOMIZE");
      break;
    case State::Settings:
      SetActive(settingsPanel, true);
      FillSettingsScreen();
      title("SETTINGS");
      break;
    case State::Loading:
      SetActive(loadingPanel, true);
      title("");
      Kbr_AdsManager::ShowInterstitial(0);
      break;
  }
}

void MenuManager::FillVehicleScreen() {
  if (menuVehicles.empty()) return;
  const MenuVehicle& v = menuVehicles[vehicleIndex];
  const VehicleWidgets& w = vehicleWidgets;
  if (w.name) w.name->text = v.name;
  if (w.nameImage) w.nameImage->sprite = v.carNameSprite;
  // The lock, buy and unlock widgets are shown only for a locked car and the select button only
  // for an owned one, so the screen offers no way to select a locked car.
  SetActive(w.lockImage, !v.unlocked);
  SetActive(w.buyButton, !v.unlocked);
  SetActive(w.unlockButton, !v.unlocked);
  SetActive(w.selectButton, v.unlocked);
  if (w.price) w.price->text = v.unlocked ? "" : std::to_string(v.price);
}

void MenuManager::FillTrackWidgets(TrackWidgets& w) {
  if (menuTracks.empty()) return;
  const MenuTrack& t = menuTracks[trackIndex];
  bool free = IsFreeMode();
  if (w.name) w.name->text = t.name;
  if (w.length) w.length->text = t.trackLength;
  if (w.image) w.image->sprite = free ? FreeRacePicture(t) : t.image;
  if (w.raceType)
    w.raceType->text =
        Orn::UI::Caption(free ? PlayerPrefs::GetString(RaceSettings::kRaceType, "Circuit")
                              : RaceTypeName(t.raceType));
  // In free mode the race runs on the player's own choices: show those.
  if (w.laps)
    w.laps->text = std::to_string(free ? PlayerPrefs::GetInt(RaceSettings::kLaps, 1) : t.laps);
  if (w.aiCount)
    w.aiCount->text =
        std::to_string(free ? PlayerPrefs::GetInt(RaceSettings::kOpponents, 1) : t.aiCount);
  // Difficulty comes from the track in free mode too, unlike the race type, laps and rivals above;
  // FillFreeOptions marks the same value.
  if (w.aiDifficulty) w.aiDifficulty->text = Orn::UI::Caption(AIDifficultyName(t.aiDifficulty));
  if (w.bestTime) {
    // The best time is stored as ready-made text under the scene name, so tracks that share a
    // scene share one time.
    std::string key = "BestTime" + t.sceneName;
    w.bestTime->text = PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key) : "--:--:--";
  }
  SetActive(w.lockImage, !t.unlocked);
  SetActive(w.buyButton, !t.unlocked);
  SetActive(w.raceButton, t.unlocked);
  if (w.price) w.price->text = t.unlocked ? "" : std::to_string(t.price);
}

// A free race runs on the scenery chosen on the panel (GameManager::CurrentTrack); until one
// is chosen the card shows the track's own picture.
SpriteRef MenuManager::FreeRacePicture(const MenuTrack& t) const {
  // CurrentTrack counts from 1, so 3 picks pictures[2]. A value of 0 gives -1, which fails the
  // range check and leads to the track's own picture, as does an empty slot.
  int scenery = GameManager::Instance().CurrentTrack - 1;
  const auto& pictures = freeOptions.sceneryPictures;
  if (scenery >= 0 && scenery < static_cast<int>(pictures.size()) && pictures[scenery])
    return pictures[scenery];
  return t.image;
}

// Sets the mark on the matching button and clears it on the others, so the old choice needs no
// separate reset. Values are compared as text, which is why callers convert numbers first; an
// unset choice of -1 marks nothing unless a button carries "-1". Entries without an image or a
// Selectable are skipped.
void MarkChosen(const std::vector<OptionButton>& row, const std::string& chosen) {
  for (const OptionButton& b : row)
    if (b.image)
      if (auto* button = b.image->GetComponent<Selectable>()) button->chosen = b.value == chosen;
}

void MenuManager::FillFreeOptions() {
  const FreeRaceOptions& o = freeOptions;
  auto mark = [&o](const std::vector<OptionButton>& row, const std::string& chosen) {
    for (const OptionButton& b : row)
      if (b.image) b.image->color = b.value == chosen ? o.chosenColor : o.normalColor;
    MarkChosen(row, chosen);
  };
  // The fallbacks of 1, 1 and "Circuit" must match those in FillTrackWidgets, or the card and the
  // marked buttons would disagree while nothing is stored.
  mark(o.laps, std::to_string(PlayerPrefs::GetInt(RaceSettings::kLaps, 1)));
  mark(o.rivals, std::to_string(PlayerPrefs::GetInt(RaceSettings::kOpponents, 1)));
  mark(o.aiDifficulty,
       menuTracks.empty() ? "" : AIDifficultyName(menuTracks[trackIndex].aiDifficulty));
  mark(o.raceType, PlayerPrefs::GetString(RaceSettings::kRaceType, "Circuit"));
  mark(o.scenery, std::to_string(GameManager::Instance().CurrentTrack));
}
