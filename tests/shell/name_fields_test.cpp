// The menus' two name fields typed into through the engine's text input (as an input script
// or the window does): the name is stored whole, cut at sixteen whole characters, and the
// save that follows goes through.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/input.h"
#include "platform/settings.h"

namespace {

namespace PlayerPrefs = engine::PlayerPrefs;

// Repeats whole strings, so n counts characters when s is a single character, however many bytes
// that takes. Zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct NameCase {
  const char* label;
  std::string typed;
  bool oneFrame;  // all of it in one frame, else a frame per character
  std::string stored;
};

// GoogleTest finds this by argument type and prints the label instead of the raw bytes of the
// struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

// The limit counts characters, not bytes: fifteen a's and an é are 16 characters but 17 bytes in
// UTF-8, and six CJK characters take 18 bytes, yet both must be kept whole.
const NameCase kNameCases[] = {
    {"FifteenAAndAnEAcute", Repeat("a", 15) + "é", false, Repeat("a", 15) + "é"},
    {"SixCjk", "赛车手小明王", false, "赛车手小明王"},
    {"Accents", "Zoë Ünal", false, "Zoë Ünal"},
    {"SeventeenEAcutesKeepSixteen", Repeat("é", 17), false, Repeat("é", 16)},
    {"SixteenAThenAnEAcute", Repeat("a", 16) + "é", false, Repeat("a", 16)},
    {"TwentyCjkAtOnceKeepSixteen", Repeat("王", 20), true, Repeat("王", 16)},
};

class NameFieldTest : public menu_testing::MenuTest,
                      public ::testing::WithParamInterface<NameCase> {
 protected:
  void Type(const NameCase& c) {
    if (c.oneFrame) {
      engine().input().QueueText(c.typed);
      Frames(1);
      return;
    }
    for (size_t i = 0; i < c.typed.size();) {
      size_t n = 1;
      // Bytes of the form 10xxxxxx continue a UTF-8 character. For é, C3 A9, n grows to 2, so both
      // bytes are queued together and no frame receives half a character.
      while (i + n < c.typed.size() && (static_cast<unsigned char>(c.typed[i + n]) & 0xC0) == 0x80)
        ++n;
      engine().input().QueueText(c.typed.substr(i, n));
      Frames(1);
      i += n;
    }
  }
  std::string FieldText(const std::string& name) {
    auto* go = Object(name);
    auto* field = go ? go->GetComponent<engine::InputField>() : nullptr;
    return field ? field->text : "<no field " + name + ">";
  }
};

TEST_P(NameFieldTest, AvatarPanelSavesTheNameWhole) {
  const NameCase& c = GetParam();
  StartAt("MainMenu");
  Press("showAvatarPanel");
  Press("NameInputField");
  Type(c);
  // The cut is already visible in the field, before anything is saved.
  EXPECT_EQ(FieldText("NameInputField"), c.stored);
  Press("CloseAvatarPanel");
  EXPECT_EQ(TextOf("PlayerName"), c.stored);
  EXPECT_EQ(SaveJson()["userName"], c.stored);
  RestartGame();
  StartAt("MainMenu");
  EXPECT_EQ(TextOf("PlayerName"), c.stored);
}

TEST_P(NameFieldTest, CarMenuSettingsStoreTheNameWhole) {
  const NameCase& c = GetParam();
  StartAt("CarMenu");
  Press("Settings");
  Press("PlayerNameField");
  Type(c);
  EXPECT_EQ(FieldText("PlayerNameField"), c.stored);
  // Here Return commits the name, where the avatar panel does it on closing.
  engine().input().QueueKey(engine::KeyCode::Return, true);
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), c.stored);
  RestartGame();
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), c.stored);
}

// The labels become part of the test names, so they must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Names, NameFieldTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
