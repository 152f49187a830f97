// The garage's sound and picture settings, applied when the game starts and when they change.
#pragma once

namespace display_settings {

inline constexpr const char* kMasterVolumeKey = "MasterVolume";
inline constexpr const char* kGraphicLevelKey = "GraphicLevel";
// MEDIUM: HIGH's shadows cannot keep 60 frames a second on a plain machine.
inline constexpr int kDefaultGraphicLevel = 1;

// The stored volume to the listener and the stored graphics level to the window.
void Apply();

}  // namespace display_settings
