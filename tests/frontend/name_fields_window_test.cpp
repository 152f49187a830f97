// The two name fields of the game's menus typed into through the window, as SDL delivers a
// player's typing: a key press and its text for each character. What is stored is what was
// typed, each character once, cut at sixteen whole characters.
#include <cctype>

#include "app/scenes/catalogue.h"
#include "platform/json.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "shell/game_manager.h"
#include "shell/kbr_save_load.h"
#include "shell/my_ads_manager.h"
#include "shell/save_data.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

struct TypingCase {
  const char* label;
  std::vector<std::string> typed;  // characters in order; "\b" is a Backspace press
  std::string stored;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<std::string> Chars(const std::string& s, int times = 1) {
  std::vector<std::string> out;
  for (int t = 0; t < times; ++t)
    for (size_t i = 0; i < s.size();) {
      size_t n = 1;
      while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
      out.push_back(s.substr(i, n));
      i += n;
    }
  return out;
}

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.label; }

const TypingCase kTypingCases[] = {
    {"Ascii", Chars("Bob"), "Bob"},
    {"Accents", Chars("Zoë Ünal"), "Zoë Ünal"},
    {"SixCjk", Chars("赛车手小明王"), "赛车手小明王"},
    {"FifteenAAndAnEAcute", Chars(Repeat("a", 15) + "é"), Repeat("a", 15) + "é"},
    {"SeventeenEAcutesKeepSixteen", Chars("é", 17), Repeat("é", 16)},
    {"TwentyCjkKeepSixteen", Chars("赛", 20), Repeat("赛", 16)},
    {"BackspaceTakesOneCharacter", Then(Chars("Zoë"), Then({"\b"}, Chars("e"))), "Zoe"},
};

class GameMenuWindowTest : public WindowTest {
 protected:
  GameMenuWindowTest() { ResetProcess(); }
  ~GameMenuWindowTest() override { ResetProcess(); }
  static void ResetProcess() {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    MyAdsManager::instance.reset();
  }

  // Opens the window on one of the game's own scenes.
  void OpenGameScene(const std::string& scene) {
    SceneCatalogue catalogue;
    content::RegisterScenes(catalogue);
    ASSERT_GE(catalogue.IndexOf(scene), 0) << scene;
    for (const auto& e : catalogue.entries()) engine().catalogue().Add(e.name, e.build);
    window_ = std::make_unique<frontend::GameWindow>(engine());
    frontend::WindowOptions o;
    o.paceFrames = false;
    ASSERT_TRUE(window_->Open(o)) << window_->error();
    engine().StartScene(scene);
    Step(30);
  }
  void ClickDrawn(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    ASSERT_TRUE(go && go->activeInHierarchy()) << name;
    Vector2 at = CentreOf(go->GetComponent<RectTransform>()->CanvasRect());
    PushMouse(at, true);
    PushMouse(at, false);
    Step(3);
  }
  // A first start opens an offer over the menu; it takes the clicks until closed.
  void CloseOffers() {
    for (const char* name : {"CloseOffer", "CloseCarOffer", "CloseTrackOffer"})
      if (GameObject* close = GameObject::Find(name); close && close->activeInHierarchy())
        ClickDrawn(name);
  }
  // One frame per character, each a key press, its text and the release.
  void Type(const std::vector<std::string>& characters) {
    for (const std::string& c : characters) {
      // SDL's key codes of printable ASCII are the lower-case characters.
      SDL_Keycode key = SDLK_UNKNOWN;
      if (c == "\b")
        key = SDLK_BACKSPACE;
      else if (c.size() == 1)
        key = std::tolower(static_cast<unsigned char>(c[0]));
      PushKey(key, true);
      if (c != "\b") {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof(e.text.text), "%s", c.c_str());
        SDL_PushEvent(&e);
      }
      PushKey(key, false);
      Step(1);
    }
  }
  InputField* Field(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<InputField>() : nullptr;
  }
};

class NameFieldWindowTest : public GameMenuWindowTest,
                            public ::testing::WithParamInterface<TypingCase> {};

TEST_P(NameFieldWindowTest, AvatarPanelStoresTheTypedName) {
  const TypingCase& c = GetParam();
  OpenGameScene("MainMenu");
  CloseOffers();
  ClickDrawn("showAvatarPanel");
  ClickDrawn("NameInputField");
  Type(c.typed);
  ASSERT_TRUE(Field("NameInputField"));
  EXPECT_EQ(Field("NameInputField")->text, c.stored);
  ClickDrawn("CloseAvatarPanel");
  Step(10);  // the game carries on after the save
  ASSERT_TRUE(SaveData::Instance);
  EXPECT_EQ(SaveData::Instance->userName, c.stored);
  auto text = Storage::ReadFile(Kbr_SaveLoad::GetSavePath());
  ASSERT_TRUE(text);
  EXPECT_EQ(Json::parse(*text)["userName"], c.stored);
}

TEST_P(NameFieldWindowTest, CarMenuSettingsStoreTheTypedName) {
  const TypingCase& c = GetParam();
  OpenGameScene("CarMenu");
  CloseOffers();
  ClickDrawn("Settings");
  ClickDrawn("PlayerNameField");
  Type(c.typed);
  ASSERT_TRUE(Field("PlayerNameField"));
  EXPECT_EQ(Field("PlayerNameField")->text, c.stored);
  PushKey(SDLK_RETURN, true);
  PushKey(SDLK_RETURN, false);
  Step(10);
  ASSERT_TRUE(Field("PlayerNameField"));
  EXPECT_FALSE(Field("PlayerNameField")->focused);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), c.stored);
  SettingsStore reread;
  reread.Open(dataDir() / "settings.json");
  EXPECT_EQ(reread.GetString("PlayerName"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Typing, NameFieldWindowTest, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The pointer focused the field, then a controller's confirm ended the edit through the
// game: what is typed after that goes nowhere, and the name is stored once.
TEST_F(GameMenuWindowTest, TypingAfterTheGameEndedTheEditChangesNothing) {
  OpenGameScene("CarMenu");
  CloseOffers();
  ClickDrawn("Settings");
  ClickDrawn("PlayerNameField");
  int ended = 0;
  ASSERT_TRUE(Field("PlayerNameField"));
  Field("PlayerNameField")->onEndEdit.Subscribe([&](const std::string&) { ++ended; });
  Type(Chars("Bob"));
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_PushEvent(&e);
  Step(2);
  EXPECT_FALSE(Field("PlayerNameField")->focused);
  EXPECT_EQ(ended, 1);
  Type(Chars("xy\b"));
  EXPECT_EQ(Field("PlayerNameField")->text, "Bob");
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Bob");
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace frontend_test
