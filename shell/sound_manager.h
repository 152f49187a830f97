// The game's one door for playing positional and interface sounds.
#pragma once

#include "platform/audio.h"

class SoundManager {
 public:
  // Plays `source`; while the player has switched the sound off (the listener is paused)
  // only a forced play goes through.
  static void Play(engine::AudioSource& source, bool forced);
};
