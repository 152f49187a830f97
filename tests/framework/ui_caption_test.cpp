// Code names turned into the captions a player reads.
#include <gtest/gtest.h>

#include "ui/ui_caption.h"

namespace {

TEST(UICaption, CodeNamesReadAsWords) {
  // A capital starts a new word after a small letter or digit, or when a small letter follows it
  // in a run of capitals: AIDifficulty splits before the D. Digits stay with the word before them.
  const std::pair<const char*, const char*> cases[] = {
      {"TimeTrial", "TIME TRIAL"},
      {"LapKnockout", "LAP KNOCKOUT"},
      {"SpeedTrap", "SPEED TRAP"},
      {"Circuit", "CIRCUIT"},
      {"Medium", "MEDIUM"},
      {"AIDifficulty", "AI DIFFICULTY"},
      {"Track01", "TRACK01"},
      {"Level2Boss", "LEVEL2 BOSS"},
      {"free_race", "FREE RACE"},
      {"TIME TRIAL", "TIME TRIAL"},
      {"HIGH", "HIGH"},
      {"", ""},
  };
  for (const auto& [name, caption] : cases) EXPECT_EQ(Orn::UI::Caption(name), caption) << name;
}

}  // namespace
