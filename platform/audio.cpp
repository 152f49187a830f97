/*
 * Keeps the audio state of the current engine in one service: pause flag, volumes and a log of
 * plays. Sources append to the log when they start a clip, and advance their own clock each frame
 * to find its end. The listener functions read and set that same state, and hand each logged play
 * over once.
 */
#include "platform/audio.h"

#include "platform/engine.h"
#include "platform/time.h"

namespace engine {

namespace {
class AudioService : public Service {
 public:
  bool paused = false;
  float volume = 1.0f;
  float groupVolumes[2] = {1.0f, 1.0f};
  std::vector<AudioPlay> plays;
  size_t taken = 0;
  void Record(const AudioSource& s, const AudioClip& clip, bool oneShot, float vol) {
    plays.push_back(
        {clip.name, s.name(), clip.file, oneShot, vol, Engine::Current().time().unscaledTime});
    // A long session plays sounds without end: drop the oldest half at a time, so the
    // record stays small and trimming costs nothing per play on average.
    if (plays.size() >= 2 * AudioListener::kKeptPlays) {
      // At 512 plays the oldest 256 go, and the taken mark moves back with them: 500 becomes 244,
      // while 100 becomes 0 and the untaken plays among those dropped are lost.
      size_t drop = plays.size() - AudioListener::kKeptPlays;
      plays.erase(plays.begin(), plays.begin() + static_cast<long>(drop));
      taken = taken > drop ? taken - drop : 0;
    }
  }
};
AudioService& Audio() {
  return Engine::Current().GetService<AudioService>();
}
}  // namespace

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  RestUpdate(false);
  playing_ = true;
  paused_ = false;
  time_ = 0;
  Audio().Record(*this, *clip, false, volume);
}

void AudioSource::Stop() {
  RestUpdate(true);
  playing_ = false;
  time_ = 0;
}

// Leaves the source's clock and playing state alone, so one-shots can overlap the main clip.
void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
  if (c) Audio().Record(*this, *c, true, volume * volumeScale);
}

void AudioSource::Update() {
  if (!playing_ || paused_ || Audio().paused || !clip) return;
  time_ += Time::unscaledDeltaTime() * pitch;
  if (time_ >= clip->length) {
    // Looping carries the overshoot, so 2.1 s into a 2 s clip becomes 0.1; the floor keeps fmod
    // from dividing by zero.
    if (loop)
      time_ = std::fmod(time_, std::max(clip->length, 0.001f));
    else
      Stop();
  }
}

namespace AudioListener {
bool pause() {
  return Audio().paused;
}
void SetPause(bool p) {
  Audio().paused = p;
}
float volume() {
  return Audio().volume;
}
void SetVolume(float v) {
  Audio().volume = std::clamp(v, 0.0f, 1.0f);
}
float groupVolume(AudioGroup g) {
  return Audio().groupVolumes[static_cast<int>(g)];
}
void SetGroupVolume(AudioGroup g, float v) {
  Audio().groupVolumes[static_cast<int>(g)] = std::clamp(v, 0.0f, 1.0f);
}
// The reference is to the live log, which a later play may reallocate or trim.
const std::vector<AudioPlay>& plays() {
  return Audio().plays;
}
std::vector<AudioPlay> TakeNewPlays() {
  auto& a = Audio();
  std::vector<AudioPlay> out(a.plays.begin() + static_cast<long>(a.taken), a.plays.end());
  a.taken = a.plays.size();
  return out;
}
}  // namespace AudioListener

}  // namespace engine
