// The record of sounds played: it keeps the latest plays and stays small however long the
// game runs, and the window still takes every play exactly once. A source's own clock runs
// only while it plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "support/world.h"

namespace {

using namespace engine;

class AudioRecordTest : public testing_support::WorldTest {};

TEST_F(AudioRecordTest, ALongSessionKeepsTheLatestPlaysAndTheWindowMissesNone) {
  auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
  const int kPlays = 20 * static_cast<int>(AudioListener::kKeptPlays);
  std::vector<std::string> taken;
  for (int i = 0; i < kPlays; ++i) {
    source.PlayOneShot(MakeClip("c" + std::to_string(i), "", 0.1f));
    ASSERT_LE(AudioListener::plays().size(), 2 * AudioListener::kKeptPlays) << "after " << i;
    if (i % 100 == 99)  // the window takes the new plays once a frame
      for (const AudioPlay& p : AudioListener::TakeNewPlays()) taken.push_back(p.clip);
  }
  for (const AudioPlay& p : AudioListener::TakeNewPlays()) taken.push_back(p.clip);

  ASSERT_EQ(taken.size(), static_cast<size_t>(kPlays));
  for (int i = 0; i < kPlays; ++i) ASSERT_EQ(taken[i], "c" + std::to_string(i));
  const auto& kept = AudioListener::plays();
  ASSERT_GE(kept.size(), AudioListener::kKeptPlays);
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(kept[i].clip, "c" + std::to_string(kPlays - kept.size() + i))
        << "the latest, in order";
  EXPECT_TRUE(AudioListener::TakeNewPlays().empty());
}

// Each way a source starts or stops playing, and how far its clip has run after 0.5 s and
// after 1.2 s more (a clip of one second).
TEST_F(AudioRecordTest, ASourceRunsItsClipOnlyWhilePlaying) {
  struct Case {
    const char* name;
    bool loop, playOnAwake, play, stopAfterHalf, playAgainAfterHalf;
    bool playingAtEnd;
    float timeAtHalf, timeAtEnd;
  };
  const Case cases[] = {
      {"never played", false, false, false, false, false, false, 0, 0},
      {"played once", false, false, true, false, false, false, 0.5f, 0},
      {"played on awake", false, true, false, false, false, false, 0.5f, 0},
      {"looping", true, false, true, false, false, true, 0.5f, 0.7f},
      {"stopped halfway", false, false, true, true, false, false, 0, 0},
      {"stopped and played again", false, false, true, true, true, false, 0, 0},
      {"looping, stopped and played again", true, false, true, true, true, true, 0, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& holder = GameObject::Create("Speaker");
    holder.SetActive(false);
    auto& source = holder.AddComponent<AudioSource>();
    source.clip = MakeClip("hum", "", 1.0f);
    source.loop = c.loop;
    source.playOnAwake = c.playOnAwake;
    holder.SetActive(true);
    if (c.play) source.Play();
    Seconds(0.5);
    if (c.stopAfterHalf) source.Stop();
    EXPECT_NEAR(source.time(), c.timeAtHalf, 0.02f);
    if (c.playAgainAfterHalf) source.Play();
    Seconds(1.2);
    EXPECT_EQ(source.isPlaying(), c.playingAtEnd);
    EXPECT_NEAR(source.time(), c.timeAtEnd, 0.02f);
    Destroy(holder);
    Frames(1);
  }
}

}  // namespace
