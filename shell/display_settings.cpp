#include "shell/display_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "shell/input_binding_settings.h"

namespace display_settings {

using namespace engine;

namespace {

// A stored volume that is not a number reads as full, as when none is stored.
float Clamped(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

// A stored size outside what a desktop shows is taken as unset.
bool Plausible(int w, int h) {
  return w >= 640 && w <= 7680 && h >= 360 && h <= 4320;
}

}  // namespace

float Volume(const char* key) {
  return Clamped(PlayerPrefs::GetFloat(key, 1.0f));
}

bool FullScreen() {
  return PlayerPrefs::GetInt(kFullScreenKey, 0) != 0;
}

bool VSync() {
  return PlayerPrefs::GetInt(kVSyncKey, 0) != 0;
}

void Apply() {
  AudioListener::SetVolume(Volume(kMasterVolumeKey));
  AudioListener::SetGroupVolume(AudioGroup::Music, Volume(kMusicVolumeKey));
  AudioListener::SetGroupVolume(AudioGroup::Effects, Volume(kEffectsVolumeKey));
  QualitySettings::SetLevel(PlayerPrefs::GetInt(kGraphicLevelKey, kDefaultGraphicLevel));
  int w = PlayerPrefs::GetInt(kWindowWidthKey, kWindowSizes[0].first);
  int h = PlayerPrefs::GetInt(kWindowHeightKey, kWindowSizes[0].second);
  if (!Plausible(w, h)) std::tie(w, h) = kWindowSizes[0];
  Screen::SetWindowedSize(w, h);
  Screen::SetVSync(VSync());
  // Only a stored choice sets full screen, so F11's switch for this run is not undone by
  // a scene that applies the settings again.
  if (PlayerPrefs::HasKey(kFullScreenKey)) Screen::SetFullScreen(FullScreen());
  input_binding_settings::Load();
}

void SetVolume(const char* key, float volume) {
  PlayerPrefs::SetFloat(key, Clamped(volume));
  Apply();
}

void SetWindowedSize(int width, int height) {
  if (!Plausible(width, height)) return;
  PlayerPrefs::SetInt(kWindowWidthKey, width);
  PlayerPrefs::SetInt(kWindowHeightKey, height);
  Screen::SetWindowedSize(width, height);
}

void SetFullScreen(bool on) {
  PlayerPrefs::SetInt(kFullScreenKey, on ? 1 : 0);
  Screen::SetFullScreen(on);
}

void SetVSync(bool on) {
  PlayerPrefs::SetInt(kVSyncKey, on ? 1 : 0);
  Screen::SetVSync(on);
}

void ResetToDefaults() {
  for (const char* key : {kMasterVolumeKey, kMusicVolumeKey, kEffectsVolumeKey, kGraphicLevelKey,
                          kWindowWidthKey, kWindowHeightKey, kFullScreenKey, kVSyncKey})
    PlayerPrefs::DeleteKey(key);
  input_binding_settings::ForgetAll();
  Screen::SetFullScreen(false);
  Apply();
}

}  // namespace display_settings
