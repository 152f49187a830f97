// The record of sounds played: it keeps the latest plays and stays small however long the
// game runs, and the window still takes every play exactly once.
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

}  // namespace
