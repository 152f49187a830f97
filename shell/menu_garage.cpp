// The garage under the car menu: the turntable, the stat bars, paint and rims, and the
// garage's own settings (volume, graphics level, player name, auto-acceleration, controls).
#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "shell/display_settings.h"
#include "shell/menu_manager.h"
#include "ui/ui_caption.h"

using namespace engine;

namespace {

constexpr float kDegreesPerRotateSpeed = 6.0f;  // the turntable turns 30°/s at the default 5
constexpr float kDragDegreesPerPixel = 0.5f;
constexpr float kBarFillPerSecond = 2.0f;

// Moves the bar's fill towards target by at most one frame's step, and the min and max stop it
// there instead of overshooting. From 0.2 to 0.8 with a 0.1 s frame the step is 0.2, so the fill
// goes to 0.4, 0.6, then 0.8. A null bar is skipped.
void Approach(const Ref<Image>& bar, float target) {
  if (!bar) return;
  float step = kBarFillPerSecond * Time::deltaTime();
  float f = bar->fillAmount;
  bar->fillAmount = f < target ? std::min(target, f + step) : std::max(target, f - step);
}

}  // namespace

// Shows the model at vehicleIndex and hides the rest. With keepRotation the new model takes over
// the angle of the one at prevVehicleIndex, so the turntable doesn't jump. prevVehicleIndex is
// range-checked here, but vehicleIndex must already be valid.
void MenuManager::ShowCurrentVehicle(bool keepRotation) {
  if (menuVehicles.empty()) return;
  Quaternion rotation = Quaternion::identity();
  bool haveRotation = false;
  if (keepRotation && prevVehicleIndex >= 0 &&
      prevVehicleIndex < static_cast<int>(menuVehicles.size()))
    if (const auto& prev = menuVehicles[prevVehicleIndex].vehicle) {
      rotation = prev->transform().localRotation();
      haveRotation = true;
    }
  for (size_t i = 0; i < menuVehicles.size(); ++i)
    if (menuVehicles[i].vehicle)
      menuVehicles[i].vehicle->SetActive(static_cast<int>(i) == vehicleIndex);
  if (haveRotation && menuVehicles[vehicleIndex].vehicle)
    menuVehicles[vehicleIndex].vehicle->transform().SetLocalRotation(rotation);
}

void MenuManager::RotateTurntable() {
  if (menuVehicles.empty() || !menuVehicles[vehicleIndex].vehicle) return;
  Transform& t = menuVehicles[vehicleIndex].vehicle->transform();
  float mouseX = Input::mousePosition().x;
  bool held = Input::GetKey(KeyCode::Mouse0);
  // Dragging starts on the second held frame, because the first only records where the pointer is.
  // Moving 20 pixels right then turns the car by -10 degrees. Holding the button also pauses the
  // automatic turn.
  if (rotateVehicleByDrag && held && dragging_) {
    t.Rotate(Vector3::up(), (lastMouseX_ - mouseX) * kDragDegreesPerPixel, Space::World);
  } else if (autoRotateVehicles && !held) {
    t.Rotate(Vector3::up(), rotateSpeed * kDegreesPerRotateSpeed * Time::deltaTime(), Space::World);
  }
  // Updated whether or not the car turned, so the next drag step measures one frame's movement
  // only.
  dragging_ = held;
  lastMouseX_ = mouseX;
}

void MenuManager::AnimateStatBars() {
  if (menuVehicles.empty()) return;
  const MenuVehicle& v = menuVehicles[vehicleIndex];
  Approach(vehicleWidgets.speedBar, v.speed);
  Approach(vehicleWidgets.accelerationBar, v.acceleration);
  Approach(vehicleWidgets.handlingBar, v.handling);
  Approach(vehicleWidgets.brakingBar, v.braking);
}

// Paint and rims: a choice is previewed on the model at once and kept only once paid.

void MenuManager::ApplyStoredLook(MenuVehicle& v) {
  // The scene's own colours are the look of a car never customised.
  if (v.vehicleBody && !originalLooks_.count(v.vehicleBody.get()))
    originalLooks_[v.vehicleBody.get()] = v.vehicleBody->color;
  if (v.VehicleRims && !originalLooks_.count(v.VehicleRims.get()))
    originalLooks_[v.VehicleRims.get()] = v.VehicleRims->color;
  // A choice of -1 (nothing stored) or one past the end of the options falls back to the colour
  // recorded above. That record is made once per material, so this must run before any preview
  // recolours it, or the preview would be kept as the original.
  auto apply = [this](const MaterialRef& m, int choice, const std::vector<Color>& options) {
    if (!m) return;
    m->color = choice >= 0 && choice < static_cast<int>(options.size()) ? options[choice]
                                                                        : originalLooks_[m.get()];
  };
  apply(v.vehicleBody, PlayerPrefs::GetInt(v.name + "Paint", -1), customize.paints);
  apply(v.VehicleRims, PlayerPrefs::GetInt(v.name + "Rims", -1), customize.rims);
}

// Recolours the model and remembers the index, but stores nothing. RevertCustomization can
// therefore still bring back the stored look.
void MenuManager::SetPaint(int index) {
  if (menuVehicles.empty() || index < 0 || index >= static_cast<int>(customize.paints.size()))
    return;
  pendingPaint_ = index;
  if (auto& body = menuVehicles[vehicleIndex].vehicleBody) body->color = customize.paints[index];
  UpdateUI();
}

void MenuManager::SetRims(int index) {
  if (menuVehicles.empty() || index < 0 || index >= static_cast<int>(customize.rims.size())) return;
  pendingRims_ = index;
  if (auto& rims = menuVehicles[vehicleIndex].VehicleRims) rims->color = customize.rims[index];
  UpdateUI();
}

// The paint and rims on the car now: the one tried on, else the one bought.
void MenuManager::MarkCustomization() {
  if (menuVehicles.empty()) return;
  const std::string& name = menuVehicles[vehicleIndex].name;
  int paint = pendingPaint_ >= 0 ? pendingPaint_ : PlayerPrefs::GetInt(name + "Paint", -1);
  int rims = pendingRims_ >= 0 ? pendingRims_ : PlayerPrefs::GetInt(name + "Rims", -1);
  // With nothing tried on or stored the value is "-1", which matches no index, so the whole row is
  // left unmarked.
  MarkChosen(customize.paintButtons, std::to_string(paint));
  MarkChosen(customize.rimButtons, std::to_string(rims));
}

// Charges only for choices that differ from the stored ones. With paint at 100 and rims at 50,
// trying on new paint and new rims costs 150, while trying on the paint already stored adds
// nothing.
int MenuManager::CustomizeTotal() const {
  if (menuVehicles.empty()) return 0;
  const std::string& name = menuVehicles[vehicleIndex].name;
  int total = 0;
  if (pendingPaint_ >= 0 && pendingPaint_ != PlayerPrefs::GetInt(name + "Paint", -1))
    total += customize.paintPrice;
  if (pendingRims_ >= 0 && pendingRims_ != PlayerPrefs::GetInt(name + "Rims", -1))
    total += customize.rimPrice;
  return total;
}

// Restores only the car at vehicleIndex, so call it before the selection moves, or the car left
// behind keeps its preview colours.
void MenuManager::RevertCustomization() {
  pendingPaint_ = -1;
  pendingRims_ = -1;
  if (!menuVehicles.empty()) ApplyStoredLook(menuVehicles[vehicleIndex]);
}

// The garage's settings, stored under the kit's keys when chosen.

void MenuManager::SetMasterVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  PlayerPrefs::SetFloat(kMasterVolumeKey, volume);
  AudioListener::SetVolume(volume);
  UpdateUI();
}

void MenuManager::AdjustVolume(int steps) {
  float now = PlayerPrefs::GetFloat(kMasterVolumeKey, 1.0f);
  // Rounding to whole tenths stops float error building up over repeated steps: 0.73 plus one step
  // gives 0.8. SetMasterVolume clamps the ends.
  SetMasterVolume(std::round((now + 0.1f * steps) * 10.0f) / 10.0f);
}

void MenuManager::SetGraphicLevel(int level) {
  PlayerPrefs::SetInt(kGraphicLevelKey, std::clamp(level, 0, kGraphicLevels - 1));
  display_settings::Apply();
  UpdateUI();
}

void MenuManager::ToggleAutoAcceleration() {
  // A missing setting counts as on, so the first toggle stores "False".
  bool on = PlayerPrefs::GetString(kAutoAccelerationKey, "True") == "True";
  PlayerPrefs::SetString(kAutoAccelerationKey, on ? "False" : "True");
  UpdateUI();
}

void MenuManager::SetControlType(const std::string& type) {
  if (type != "Touch" && type != "Tilt") return;
  PlayerPrefs::SetString(kMobileControlTypeKey, type);
  UpdateUI();
}

void MenuManager::SetPlayerName(const std::string& name) {
  if (name.empty()) return;
  PlayerPrefs::SetString(kPlayerNameKey, name);
}

void MenuManager::FillSettingsScreen() {
  const SettingsWidgets& w = settingsWidgets;
  if (w.volume)
    w.volume->text = std::to_string(static_cast<int>(
                         std::round(PlayerPrefs::GetFloat(kMasterVolumeKey, 1.0f) * 100))) +
                     "%";
  // Needs one caption per level: if kGraphicLevels grew, the extra entries would be null pointers.
  static const char* kLevels[kGraphicLevels] = {"LOW", "MEDIUM", "HIGH"};
  // The level the game runs at, stored or not: the caption and the mark both show it.
  const int level =
      std::clamp(PlayerPrefs::GetInt(kGraphicLevelKey, display_settings::kDefaultGraphicLevel), 0,
                 kGraphicLevels - 1);
  if (w.graphicLevel) w.graphicLevel->text = kLevels[level];
  if (w.autoAcceleration)
    w.autoAcceleration->text =
        PlayerPrefs::GetString(kAutoAccelerationKey, "True") == "True" ? "ON" : "OFF";
  const std::string control = PlayerPrefs::GetString(kMobileControlTypeKey, "Touch");
  if (w.controlType) w.controlType->text = Orn::UI::Caption(control);
  // Marks compare the stored value, not the caption shown above.
  MarkChosen(w.controlTypes, control);
  MarkChosen(w.graphicLevels, std::to_string(level));
  // A focused field is left alone, so a refresh can't overwrite a name being typed.
  if (w.playerName && !w.playerName->focused)
    w.playerName->text = PlayerPrefs::GetString(kPlayerNameKey, "");
}
