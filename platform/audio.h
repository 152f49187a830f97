// Audio data: clips, sources and the listener. Headless, plays are recorded; the window
// mixes them through the sound device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace engine {

struct AudioClip {
  std::string name;
  std::string file;     // path under assets/, may be empty
  float length = 1.0f;  // seconds
};
using AudioClipRef = std::shared_ptr<const AudioClip>;
inline AudioClipRef MakeClip(const std::string& name, const std::string& file, float length) {
  return std::make_shared<AudioClip>(AudioClip{name, file, length});
}

// The mix a source belongs to: each has its own volume under the listener's.
enum class AudioGroup { Effects, Music };

class AudioSource : public Behaviour {
 public:
  AudioClipRef clip;
  AudioGroup outputGroup = AudioGroup::Effects;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float spatialBlend = 0.0f;  // 0: flat, 1: fades with distance
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  AudioSource() { RestUpdate(true); }  // its Update only runs while playing
  void Play();
  void Stop();
  void Pause() { paused_ = true; }
  void UnPause() { paused_ = false; }
  void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
  bool isPlaying() const { return playing_ && !paused_; }
  float time() const { return time_; }

  void Awake() override;
  void Update() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
};

// One play of a clip, as heard (or recorded headless).
struct AudioPlay {
  std::string clip;
  std::string source;  // the source object's name
  std::string file;    // the clip's file under assets/, so the window can play it
  bool oneShot = false;
  float volume = 1.0f;
  double time = 0;  // unscaled seconds since start
};

namespace AudioListener {
bool pause();
void SetPause(bool paused);
float volume();
void SetVolume(float volume);
// A group's volume (0..1, 1 until set), applied on top of the listener's.
float groupVolume(AudioGroup group);
void SetGroupVolume(AudioGroup group, float volume);
// The plays kept: the latest kKeptPlays at least, the oldest dropped past twice that.
inline constexpr size_t kKeptPlays = 256;
const std::vector<AudioPlay>& plays();
// The plays since the window last took them.
std::vector<AudioPlay> TakeNewPlays();
}  // namespace AudioListener

}  // namespace engine
