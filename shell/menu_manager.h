// The car menu: pick a car, a mode and a track; buy and unlock cars and tracks; tune a free
// race; start the race or the endless run. It sits on the garage (turntable, stat bars,
// paint and rims, the garage's own settings), built here to what the menu needs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/events.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"
#include "shell/display_settings.h"
#include "shell/menu_records.h"

// The labels and buttons that show one track, in a mode panel.
struct TrackWidgets {
  engine::Ref<engine::Text> name, length, raceType, laps, aiCount, aiDifficulty, bestTime;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::GameObject> lockImage, buyButton, raceButton;
  engine::Ref<engine::Text> price;
};

// The garage's vehicle screen.
struct VehicleWidgets {
  engine::Ref<engine::Text> name, price;
  engine::Ref<engine::Image> nameImage;
  engine::Ref<engine::Image> speedBar, accelerationBar, handlingBar, brakingBar;
  engine::Ref<engine::GameObject> lockImage, buyButton, unlockButton, selectButton;
};

// One choice button of the free race's options: the value it picks, and its image, tinted
// to tell whether that value is the one the race will run with.
struct OptionButton {
  std::string value;
  engine::Ref<engine::Image> image;
};
// Marks the button of `row` whose value is `chosen` and clears the others' marks.
void MarkChosen(const std::vector<OptionButton>& row, const std::string& chosen);

// The garage's settings screen.
struct SettingsWidgets {
  engine::Ref<engine::Text> volume, graphicLevel, autoAcceleration, controlType;
  engine::Ref<engine::InputField> playerName;
  // The level and control buttons, marked when theirs is the stored choice. Values: the
  // level "0".."2", the control type as stored ("Touch", "Tilt").
  std::vector<OptionButton> graphicLevels, controlTypes;
};

// The kit's prompt: a title, a message, accept and cancel.
struct PromptWidgets {
  engine::Ref<engine::Text> title, message;
  engine::Ref<engine::GameObject> cancelButton;
};

// The free race's option rows. Values: laps and rivals "1".."5", the AI as
// AIDifficultyName, the race type as the stored "RaceType", the scenery as its
// environment number "1".."4".
struct FreeRaceOptions {
  std::vector<OptionButton> laps, rivals, aiDifficulty, raceType, scenery;
  engine::Color normalColor = engine::Color::white();
  engine::Color chosenColor = engine::Color::white();
  // The track picture of each scenery, by environment number - 1.
  std::vector<engine::SpriteRef> sceneryPictures;
};

// The paint and rim choices of the customise screen.
struct CustomizeOptions {
  std::vector<engine::Color> paints;
  std::vector<engine::Color> rims;
  // The paint and rim buttons, values "0".. by index: the one on the car is marked.
  std::vector<OptionButton> paintButtons, rimButtons;
  int paintPrice = 0;
  int rimPrice = 0;
  engine::Ref<engine::Text> total;
};

class MenuManager : public engine::Behaviour {
 public:
  enum class State {
    Main = 0,
    VehicleSelect = 1,
    ModeSelect = 2,
    TrackSelect = 3,
    Customize = 4,
    Settings = 5,
    Loading = 6
  };

  static constexpr const char* kSelectedVehicleKey = "SelectedVehicle";
  static constexpr const char* kMainMenuScene = "MainMenu";
  static constexpr const char* kEndlessScene = "Endless";
  // The garage's display settings.
  static constexpr const char* kMasterVolumeKey = display_settings::kMasterVolumeKey;
  static constexpr const char* kGraphicLevelKey = display_settings::kGraphicLevelKey;
  static constexpr const char* kPlayerNameKey = "PlayerName";
  static constexpr const char* kAutoAccelerationKey = "AutoAcceleration";
  static constexpr const char* kMobileControlTypeKey = "MobileControlType";
  static constexpr int kGraphicLevels = engine::QualitySettings::kLevels;

  // Raised at the start of every screen refresh.
  static engine::Event<> CoinUpdate;

  engine::Ref<engine::GameObject> mainPanel, ModeSelectionPanel, CareerModePanel, FreeModePanel,
      EndlessModePanel, TournamentModePanel, vehicleSelectPanel, customizePanel, settingsPanel,
      promptPanel, loadingPanel, CarOfferPanel, TrackOfferPanel, unlockAllCarBtn;
  engine::Ref<engine::Image> loadingBar;
  engine::Ref<engine::Text> playerCurrency, playerCurrency1;
  engine::Ref<engine::Text> menuState;
  State state = State::Main;
  State previousState = State::Main;
  std::vector<MenuVehicle> menuVehicles;
  std::vector<MenuTrack> menuTracks;
  int vehicleIndex = 0;
  int prevVehicleIndex = 0;
  int trackIndex = 0;
  int aiDiffIndex = 1;
  int raceTypeIndex = 1;
  int maxOpponents = 5;
  int raceTypes = 7;
  bool autoRotateVehicles = true;
  bool rotateVehicleByDrag = true;
  float rotateSpeed = 5.0f;
  int CurrentTrackNumber = 0;
  std::string UserSelectedMode;
  std::shared_ptr<engine::AsyncOperation> async;

  // Garage and panel widgets (scene-set).
  VehicleWidgets vehicleWidgets;
  TrackWidgets careerTrack, freeTrack;
  FreeRaceOptions freeOptions;
  SettingsWidgets settingsWidgets;
  PromptWidgets prompt;
  CustomizeOptions customize;
  engine::Ref<engine::AudioSource> buttonSound;
  std::string rateUsUrl, moreGamesUrl;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Screens.
  void VehicleSelect();
  void TrackSelect();
  void Customize();
  void Settings();
  void Back();
  // The garage and the mode screen back to the car menu's first screen.
  void MainMenuBtn();
  void NextArrow();
  void PreviousArrow();
  void ChooseVehicle();
  void OnClickModeBtn(const std::string& ModeName);
  void LoadPrevScene();
  void UpdateUI();

  // Free-race tuning.
  void AdjustLaps(int val);
  void AdjustAiCount(int val);
  void AdjustAiDifficulty(int val);
  void SetRaceType(const std::string& racetype);
  void SetEnviromentTrackNumber(int no);

  // Purchases and unlocks.
  void Buy();
  void AcceptPrompt();
  void ClosePromptPanel();
  void unlockCar();
  void unlockAllCars(engine::GameObject* obj);
  void unlockAllTracks(engine::GameObject* obj);

  void ShowAds();
  void Play();
  void OnClickMoreGameBtn();
  void OnClickRateUsBtn();

  // The garage: paint and rims (previewed until paid), and its settings.
  void SetPaint(int index);
  void SetRims(int index);
  int CustomizeTotal() const;
  void SetMasterVolume(float volume);
  void AdjustVolume(int steps);  // tenths
  void SetGraphicLevel(int level);
  void ToggleAutoAcceleration();
  void SetControlType(const std::string& type);  // "Touch" or "Tilt"
  void SetPlayerName(const std::string& name);

  // Tracks 0..Level-1 and the scene's own unlocks into the save record, then back.
  void MergeLocks();

 private:
  void LoadValues();
  void ReturnFromRace();
  // The car the player last chose, when they own it; else the first car they own.
  int OwnedChoice() const;
  void RestoreChosenVehicle();
  void FillFreeOptions();
  engine::SpriteRef FreeRacePicture(const MenuTrack& t) const;
  void PlayButtonSound();
  void ShowCurrentVehicle(bool keepRotation);
  void ShowPrompt(const std::string& title, const std::string& message, bool canCancel);
  void FinishUnlockAll(engine::GameObject* button);
  void FillVehicleScreen();
  void FillTrackWidgets(TrackWidgets& w);
  void FillSettingsScreen();
  void MarkCustomization();
  bool IsFreeMode() const;
  engine::Routine LoadWithBar(std::string sceneName, bool endless);
  void LoadFailed(bool endless);
  void ApplyStoredLook(MenuVehicle& v);
  void RevertCustomization();
  void RotateTurntable();
  void AnimateStatBars();

  std::map<const engine::Material*, engine::Color> originalLooks_;
  int pendingPaint_ = -1;
  int pendingRims_ = -1;
  float lastMouseX_ = 0;
  bool dragging_ = false;
};
