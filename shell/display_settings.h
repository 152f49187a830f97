// The player's sound, picture and window settings, kept in settings.json: applied when the
// game starts and at once whenever one changes.
#pragma once

#include <array>
#include <utility>

namespace display_settings {

inline constexpr const char* kMasterVolumeKey = "MasterVolume";
inline constexpr const char* kMusicVolumeKey = "MusicVolume";
inline constexpr const char* kEffectsVolumeKey = "EffectsVolume";
inline constexpr const char* kGraphicLevelKey = "GraphicLevel";
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";
inline constexpr const char* kFullScreenKey = "FullScreen";
inline constexpr const char* kVSyncKey = "VSync";
// MEDIUM: HIGH's shadows cannot keep 60 frames a second on a plain machine.
inline constexpr int kDefaultGraphicLevel = 1;

// The window sizes the settings offer, smallest first; the first is the default.
inline constexpr std::array<std::pair<int, int>, 4> kWindowSizes{
    {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}}};

// Everything stored to the listener, the graphics level, the window and the controls.
void Apply();

// Each stores its value (clamped to what it can be) and applies it.
void SetVolume(const char* key, float volume);  // one of the three volume keys, 0..1
float Volume(const char* key);
void SetWindowedSize(int width, int height);
void SetFullScreen(bool on);
bool FullScreen();
void SetVSync(bool on);
bool VSync();

// Forgets the stored volumes, window, graphics level and controls, and applies the defaults.
void ResetToDefaults();

}  // namespace display_settings
