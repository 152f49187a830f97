/*
 * Starts a source unless the listener is paused; forcing skips that test.
 */
#include "shell/sound_manager.h"

void SoundManager::Play(engine::AudioSource& source, bool forced) {
  if (!forced && engine::AudioListener::pause()) return;
  source.Play();
}
