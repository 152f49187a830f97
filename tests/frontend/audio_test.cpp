// The mixer: what the sources ask for is what the sound device is fed.
#include "frontend/audio_mixer.h"

#include <cmath>

#include "support/world.h"

namespace frontend_test {
namespace {

using namespace engine;

class MixerTest : public testing_support::WorldTest {
 protected:
  MixerTest() {
    setenv("RACER_ASSETS_DIR", RACER_SOURCE_DIR "/assets", 0);
    engine().catalogue().Add("Sound", [this] {
      auto& go = GameObject::Create("Engine");
      source_ = &go.AddComponent<AudioSource>();
      source_->clip = MakeClip("engine", "sounds/engine.wav", 0.5f);
      source_->loop = true;
    });
    engine().StartScene("Sound");
  }
  // The loudest sample of the next block the device would be fed.
  float Peak(int frames = 2048) {
    mixer_.Sync();
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer_.MixInto(out.data(), frames);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    return peak;
  }
  frontend::AudioMixer mixer_;
  AudioSource* source_ = nullptr;
};

TEST_F(MixerTest, ClipsOfAssetsLoadAtTheMixRate) {
  for (const char* name : {"engine", "skid", "hit", "coin", "checkpoint", "music"}) {
    frontend::Samples s = mixer_.Load(std::string("sounds/") + name + ".wav");
    ASSERT_TRUE(s) << name;
    EXPECT_GT(s->size(), static_cast<size_t>(frontend::AudioMixer::kRate / 10)) << name;
  }
  frontend::Samples engineLoop = mixer_.Load("sounds/engine.wav");
  EXPECT_NEAR(static_cast<double>(engineLoop->size()), frontend::AudioMixer::kRate * 0.5, 10);
  EXPECT_FALSE(mixer_.Load("sounds/none.wav"));
  EXPECT_FALSE(mixer_.Load("sounds/none.wav"));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1);  // said once, then silent
  // A clip without a file plays the shipped sound of its name, if there is one.
  EXPECT_EQ(mixer_.LoadClip("coin", ""), mixer_.Load("sounds/coin.wav"));
  EXPECT_FALSE(mixer_.LoadClip("no_such_sound", ""));
  EXPECT_FALSE(mixer_.LoadClip("../sounds/coin", ""));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
}

// Playing, volume, mute, the listener's pause and volume, stopping.
TEST_F(MixerTest, SourcesAndListenerShapeTheMix) {
  EXPECT_EQ(Peak(), 0.0f);  // nothing plays yet
  source_->Play();
  float full = Peak();
  EXPECT_GT(full, 0.3f);
  source_->volume = 0.5f;
  EXPECT_NEAR(Peak(), full * 0.5f, full * 0.1f);
  source_->mute = true;
  EXPECT_EQ(Peak(), 0.0f);
  source_->mute = false;
  AudioListener::SetVolume(0.25f);
  EXPECT_NEAR(Peak(), full * 0.125f, full * 0.05f);
  AudioListener::SetVolume(1);
  AudioListener::SetPause(true);
  EXPECT_EQ(Peak(), 0.0f);
  AudioListener::SetPause(false);
  EXPECT_GT(Peak(), 0.0f);
  source_->Stop();
  EXPECT_EQ(Peak(), 0.0f);
}

// The music and the effects have volumes of their own, under the listener's.
TEST_F(MixerTest, MusicAndEffectsVolumesApplyToTheirOwnSources) {
  source_->Play();
  float full = Peak();
  AudioListener::SetGroupVolume(AudioGroup::Music, 0);
  EXPECT_NEAR(Peak(), full, full * 0.1f);  // an effect: the music's volume leaves it
  AudioListener::SetGroupVolume(AudioGroup::Effects, 0.5f);
  EXPECT_NEAR(Peak(), full * 0.5f, full * 0.1f);
  source_->outputGroup = AudioGroup::Music;
  EXPECT_EQ(Peak(), 0.0f);
  AudioListener::SetGroupVolume(AudioGroup::Music, 1);
  AudioListener::SetVolume(0.5f);
  EXPECT_NEAR(Peak(), full * 0.5f, full * 0.1f);
}

// A loop keeps sounding past its length; a clip that does not loop ends; pitch 2 uses the
// clip up twice as fast.
TEST_F(MixerTest, LoopAndPitch) {
  source_->Play();
  mixer_.Sync();
  std::vector<float> block(44100 * 2);
  mixer_.MixInto(block.data(), 44100);  // a second: twice the clip
  EXPECT_GT(Peak(), 0.1f);
  source_->loop = false;
  source_->Play();
  source_->pitch = 2;
  mixer_.Sync();
  mixer_.MixInto(block.data(), 11025 + 200);  // a quarter second at double speed ends it
  EXPECT_EQ(Peak(), 0.0f);
}

TEST_F(MixerTest, OneShotsPlayOnTopAndEnd) {
  source_->PlayOneShot(MakeClip("coin", "sounds/coin.wav", 0.18f), 1.0f);
  EXPECT_GT(Peak(1024), 0.1f);
  EXPECT_EQ(mixer_.voiceCount(), 1);
  std::vector<float> block(44100 * 2);
  mixer_.MixInto(block.data(), 44100);
  EXPECT_EQ(mixer_.voiceCount(), 0);
  source_->mute = true;
  source_->PlayOneShot(MakeClip("coin", "sounds/coin.wav", 0.18f), 1.0f);
  EXPECT_EQ(Peak(1024), 0.0f);
}

}  // namespace
}  // namespace frontend_test
