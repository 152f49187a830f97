/*
 * Turns the scene's audio sources into one float stereo stream. Sync gathers newly started plays
 * and the live sources on the game's side and updates the voices; MixInto, which SDL calls on its
 * own thread once Open has started the device, reads and advances those voices. The voices,
 * volumes and pause flag are shared between the two under mutex_. Voices hold shared pointers to
 * decoded samples, which Load keeps by file name.
 */
#include "frontend/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "frontend/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"

namespace frontend {

using namespace engine;

namespace {

// A stereo frame is two floats, 8 bytes, so a request for 8192 bytes becomes 1024 frames.
void Callback(void* self, Uint8* stream, int bytes) {
  static_cast<AudioMixer*>(self)->MixInto(reinterpret_cast<float*>(stream),
                                          bytes / static_cast<int>(2 * sizeof(float)));
}

// How loud a source is where the camera (the listener's ears) stands.
float RollOff(const AudioSource& s) {
  if (s.spatialBlend <= 0) return 1;
  Camera* cam = Camera::main();
  if (!cam) return 1;
  float d = Vector3::Distance(cam->transform().position(), s.transform().position());
  // Full volume up to minDistance, then falling as minDistance / d, then cut to nothing at
  // maxDistance. With a minimum of 2, a maximum of 50 and d = 8 this gives 0.25; a spatialBlend of
  // 0.5 then lifts the result to 0.625.
  float atten = d <= s.minDistance ? 1 : d >= s.maxDistance ? 0 : s.minDistance / d;
  return 1 + (atten - 1) * std::clamp(s.spatialBlend, 0.0f, 1.0f);
}

}  // namespace

AudioMixer::~AudioMixer() {
  // The device goes first: closing it ends the callbacks, which use this mixer's voices and mutex.
  if (device_) SDL_CloseAudioDevice(device_);
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("no sound device, playing silently: ") + SDL_GetError());
    return false;
  }
  audioStarted_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = this;
  // The last 0 allows no change of format, so SDL converts for the hardware and the callback gets
  // the floats, channels and rate asked for.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    // The subsystem stays up until the mixer goes: stopping it waits for SDL's device watcher,
    // a tenth of a second the first frame would wait too.
    Debug::LogWarning(std::string("no sound device, playing silently: ") + SDL_GetError());
    return false;
  }
  // SDL opens a device paused; until this call it asks for no samples.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

Samples AudioMixer::Load(const std::string& file) {
  if (file.empty()) return nullptr;
  if (auto it = clips_.find(file); it != clips_.end()) return it->second;
  Samples out;
  std::string path = AssetPath(file).string();
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) {
    Debug::LogWarning("cannot load the sound " + path + "; it stays silent");
  } else {
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 1, kRate);
    // The conversion works in place, so the buffer needs room for its largest stage: len_mult
    // times the file's bytes.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::copy_n(buffer, length, work.begin());
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    SDL_FreeWAV(buffer);
    if (SDL_ConvertAudio(&cvt) == 0) {
      const float* f = reinterpret_cast<const float*>(work.data());
      // len_cvt is the converted size in bytes, hence the division to count samples.
      out = std::make_shared<std::vector<float>>(f, f + cvt.len_cvt / sizeof(float));
    }
  }
  // A failure is kept as null too, so a bad file is read and warned about once, not at each play.
  clips_[file] = out;
  return out;
}

Samples AudioMixer::LoadClip(const std::string& name, const std::string& file) {
  if (!file.empty()) return Load(file);
  // The name becomes part of a path, so one that could lead out of sounds/ is refused.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    return nullptr;
  std::string shipped = "sounds/" + name + ".wav";
  std::error_code ec;
  if (!std::filesystem::exists(AssetPath(shipped), ec)) return nullptr;
  return Load(shipped);
}

void AudioMixer::Sync() {
  std::vector<AudioSource*> live;
  for (AudioSource* s : FindObjectsOfType<AudioSource>())
    if (s->isActiveAndEnabled()) live.push_back(s);
  Sync(live);
}

void AudioMixer::Sync(const std::vector<AudioSource*>& live) {
  std::vector<AudioPlay> plays = AudioListener::TakeNewPlays();

  std::vector<Voice> started;
  std::set<std::string> restarted;
  for (const AudioPlay& p : plays) {
    if (!p.oneShot) {
      // A full play only marks its source's name here; the loop over live sources below rewinds
      // the voice.
      restarted.insert(p.source);
      continue;
    }
    // A one-shot's clip is named in the record; find it on the source that played it.
    const AudioSource* from = nullptr;
    for (AudioSource* s : live)
      if (s->name() == p.source) from = s;
    if (from && from->mute) continue;
    Samples data = LoadClip(p.clip, p.file);
    if (!data) continue;
    Voice v;
    v.data = data;
    // A one-shot's roll-off, pitch and group are fixed as it starts and do not follow the source
    // afterwards. When its source is no longer live it plays without roll-off, at pitch 1, among
    // the effects.
    v.volume = p.volume * (from ? RollOff(*from) : 1);
    v.pitch = from ? from->pitch : 1;
    v.group = from ? from->outputGroup : AudioGroup::Effects;
    started.push_back(v);
  }

  // One-shots were loaded into a local list before this point, so reading their files does not
  // hold up the device's thread.
  std::lock_guard lock(mutex_);
  master_ = AudioListener::volume();
  for (AudioGroup g : {AudioGroup::Effects, AudioGroup::Music})
    groupVolumes_[static_cast<int>(g)] = AudioListener::groupVolume(g);
  paused_ = AudioListener::pause();
  std::set<uint64_t> seen;
  for (AudioSource* s : live) {
    if (!s->clip || !s->isPlaying()) continue;
    uint64_t id = s->instanceId();
    seen.insert(id);
    auto it = sources_.find(id);
    bool restart = restarted.count(s->name()) != 0;
    // An existing voice keeps its own position, which MixInto advances; setting it from the source
    // each frame would make the sound jump.
    if (it == sources_.end() || restart) {
      Voice v;
      v.data = LoadClip(s->clip->name, s->clip->file);
      if (!v.data) continue;
      // A source heard again after a pause has lost its voice and joins at its own time: 2 seconds
      // is sample 88200. A restarted one begins at 0.
      v.position = restart ? 0 : s->time() * kRate;
      it = sources_.insert_or_assign(id, v).first;
    }
    Voice& v = it->second;
    v.volume = s->mute ? 0 : s->volume * RollOff(*s);
    // A negative pitch would walk the position below the first sample, so it is held at 0.
    v.pitch = std::max(0.0f, s->pitch);
    v.loop = s->loop;
    v.group = s->outputGroup;
  }
  // Stopped, paused, disabled and destroyed sources fall silent.
  for (auto it = sources_.begin(); it != sources_.end();)
    it = seen.count(it->first) ? std::next(it) : sources_.erase(it);
  for (auto& v : started) oneShots_.push_back(std::move(v));
  // Keeps the newest 32: with 35 waiting, the three oldest are dropped.
  if (oneShots_.size() > 32) oneShots_.erase(oneShots_.begin(), oneShots_.end() - 32);
}

int AudioMixer::voiceCount() {
  std::lock_guard lock(mutex_);
  int n = static_cast<int>(oneShots_.size());
  // A finished source voice stays in the map while its source still reports playing, so that Sync
  // does not start it again; it is not counted.
  for (auto& [id, v] : sources_) n += v.finished ? 0 : 1;
  return n;
}

void AudioMixer::MixInto(float* out, int frames) {
  // Voices are added onto the buffer, so it must start at zero; this also gives silence while
  // paused, when no position moves.
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  if (paused_) return;
  auto mix = [&](Voice& v) {
    if (v.finished || !v.data || v.data->empty()) return;
    const auto& d = *v.data;
    double n = static_cast<double>(d.size());
    float gain = v.volume * master_ * groupVolumes_[static_cast<int>(v.group)];
    for (int i = 0; i < frames; ++i) {
      if (v.position >= n) {
        if (!v.loop) {
          v.finished = true;
          return;
        }
        // Keeps the fraction past the end so the loop stays in step: 100.5 in a clip of 100
        // samples goes on at 0.5.
        v.position = std::fmod(v.position, n);
      }
      size_t a = static_cast<size_t>(v.position);
      // The neighbour of the last sample is the first one in a loop, otherwise the last itself, so
      // the read stays inside the clip.
      size_t b = a + 1 < d.size() ? a + 1 : (v.loop ? 0 : a);
      float t = static_cast<float>(v.position - static_cast<double>(a));
      // Blends the two samples around a fractional position: 2.25 takes three quarters of sample 2
      // and a quarter of sample 3.
      float s = (d[a] + (d[b] - d[a]) * t) * gain;
      out[2 * i] += s;
      out[2 * i + 1] += s;
      v.position += v.pitch;
    }
  };
  for (auto& [id, v] : sources_) mix(v);
  for (auto& v : oneShots_) mix(v);
  std::erase_if(oneShots_, [](const Voice& v) { return v.finished; });
  // Several loud voices can add up past the range of the output, so the sum is limited once all
  // are in.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace frontend
