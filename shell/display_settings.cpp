#include "shell/display_settings.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/render.h"
#include "platform/settings.h"

namespace display_settings {

void Apply() {
  using namespace engine;
  AudioListener::SetVolume(std::clamp(PlayerPrefs::GetFloat(kMasterVolumeKey, 1.0f), 0.0f, 1.0f));
  QualitySettings::SetLevel(PlayerPrefs::GetInt(kGraphicLevelKey, kDefaultGraphicLevel));
}

}  // namespace display_settings
