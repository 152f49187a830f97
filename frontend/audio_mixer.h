// Mixes the scene's audio sources through the sound device: each playing source is a
// voice (volume, pitch, loop, mute, distance roll-off), one-shots are voices of their own,
// and the listener's pause and volume apply to all.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace frontend {

using Samples = std::shared_ptr<const std::vector<float>>;  // mono, at the mixer's rate

class AudioMixer {
 public:
  static constexpr int kRate = 44100;

  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the sound device; false (and silence) when there is none.
  bool Open();
  // Once a frame on the main thread: follows the sources and starts new one-shots.
  void Sync();
  // The same, given the enabled sources on active objects (found by a walk made anyway).
  void Sync(const std::vector<engine::AudioSource*>& live);
  // Fills interleaved stereo frames; the device calls this, tests call it directly.
  void MixInto(float* out, int frames);

  // The samples of a clip file under assets/, loaded once (null when it cannot be read).
  Samples Load(const std::string& file);
  // A clip's samples: its file, or when it names none, assets/sounds/<clip name>.wav if
  // the game ships one (else silence, quietly).
  Samples LoadClip(const std::string& name, const std::string& file);
  int voiceCount();

 private:
  struct Voice {
    Samples data;
    double position = 0;  // in samples
    float volume = 1, pitch = 1;
    bool loop = false;
    bool finished = false;
    engine::AudioGroup group = engine::AudioGroup::Effects;
  };
  std::mutex mutex_;
  std::map<uint64_t, Voice> sources_;  // by source instance id
  std::vector<Voice> oneShots_;
  float master_ = 1;
  float groupVolumes_[2] = {1, 1};  // by engine::AudioGroup
  bool paused_ = false;
  std::map<std::string, Samples> clips_;
  uint32_t device_ = 0;
  bool audioStarted_ = false;
};

}  // namespace frontend
