// The car selection: one car shown with its bars, the arrows hidden at the ends, a locked car
// bought with coins (the saved entry found by its name), and the level started with the car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings.h"
#include "platform/ui_widgets.h"
#include "race/kbr_player_selection.h"
#include "shell/currency_store.h"
#include "shell/shell_fixture.h"

namespace {

using namespace engine;

// Start builds the selection screen in code as a "Cars" scene, one entry per CarSpec, runs it for
// a frame and hands back the component. The tests then call Next or fire the buttons' onClick and
// read the outcome from the widgets, the coin balance and the saved game. The screen's Players and
// the saved Players are separate lists matched by name, not by position. A test that writes saved
// entries itself initialises the game first and calls Start afterwards.
struct CarSpec {
  std::string name;
  bool locked;
  int price;
};

class PlayerSelectionTest : public shell_testing::ShellTest {
 protected:
  Kbr_PlayerSelection& Start(const std::vector<CarSpec>& cars) {
    // The builder copies the cars, because the catalogue holds it beyond this call while the
    // caller's vector is a temporary.
    engine().catalogue().Add("Cars", [cars] {
      auto& s = GameObject::Create("PlayerSelection").AddComponent<Kbr_PlayerSelection>();
      int speed = 10;
      for (const CarSpec& c : cars) {
        PlayerAttributes p;
        p.Name = c.name;
        p.Info = c.name + " is locked";
        p.PlayerObject = &GameObject::Create("Car_" + c.name);
        // Raised before it is stored, so the cars get 30, 50 and 70 in order, which the bar shows
        // as 0.3, 0.5 and 0.7.
        p.Speed = speed += 20;
        p.Handling = 50;
        p.Acceleration = 100;
        p.Locked = c.locked;
        p.UnlockThroughCoins = c.price > 0;
        p.CoinsPrice = c.price;
        s.Players.push_back(p);
      }
      Selection_Elements& ui = s.Selection_UI;
      auto button = [](const std::string& name) {
        return Ref<Button>(GameObject::Create(name).AddComponent<Button>());
      };
      ui.PlayBtn = button("PlayBtn");
      ui.BuyButton = button("BuyButton");
      ui.PurchaseButtonWithCoins = button("PurchaseButtonWithCoins");
      GameObject& price = GameObject::Create("Price");
      price.AddComponent<Text>();
      // The price text has to be the button's first child: the first test reads it back through
      // GetChild(0).
      price.transform().SetParent(&ui.PurchaseButtonWithCoins->transform(), false);
      ui.PurchaseDialog = &GameObject::Create("PurchaseDialog");
      ui.NextBtn = &GameObject::Create("Next");
      ui.PrevBtn = &GameObject::Create("Previous");
      ui.InfoText = &GameObject::Create("Info").AddComponent<Text>();
      ui.Speed_Bar = &GameObject::Create("Speed").AddComponent<Image>();
      ui.Handling_Bar = &GameObject::Create("Handling").AddComponent<Image>();
      ui.Acceleration_Bar = &GameObject::Create("Acceleration").AddComponent<Image>();
      ui.LoadingScreen = &GameObject::Create("Loading");
    });
    engine().catalogue().Add("Missions", [] {});
    EnsureGameInitialized();
    EXPECT_TRUE(engine().StartScene("Cars"));
    // The first test reads the bars straight after Start, so the screen must be set up within this
    // frame.
    Frames(1);
    return *FindObjectOfType<Kbr_PlayerSelection>();
  }
  static bool Shown(const Ref<Button>& b) { return b->gameObject().activeSelf(); }
  static bool Shown(const Ref<GameObject>& o) { return o->activeSelf(); }
  // Null when no entry has the name. The pointer leads into the saved list, so look the entry up
  // again after a restart, as the buying test does.
  static const PlayerStats* Saved(const std::string& name) {
    for (const PlayerStats& p : SaveData::Instance->Players)
      if (p.Name == name) return &p;
    return nullptr;
  }
};

TEST_F(PlayerSelectionTest, OneCarAtATimeWithItsBarsAndTheArrowsHiddenAtTheEnds) {
  Kbr_PlayerSelection& s = Start({{"A", false, 0}, {"B", true, 500}, {"C", true, 900}});
  Selection_Elements& ui = s.Selection_UI;
  // {car shown, speed bar, previous shown, next shown, play shown}
  struct Case {
    int current;
    float speed;
    bool prev, next, play;
  };
  const Case cases[] = {
      {0, 0.3f, false, true, true}, {1, 0.5f, true, true, false}, {2, 0.7f, true, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(s.current, c.current);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(s.Players[i].PlayerObject), i == c.current);
    EXPECT_FLOAT_EQ(ui.Speed_Bar->fillAmount, c.speed);
    EXPECT_FLOAT_EQ(ui.Acceleration_Bar->fillAmount, 1.0f);
    EXPECT_EQ(Shown(ui.PrevBtn), c.prev) << c.current;
    EXPECT_EQ(Shown(ui.NextBtn), c.next) << c.current;
    EXPECT_EQ(Shown(ui.PlayBtn), c.play) << c.current;
    EXPECT_EQ(Shown(ui.BuyButton), !c.play) << c.current;
    EXPECT_EQ(ui.InfoText->text, c.play ? "" : s.Players[c.current].Info);
    // Next also runs after the last case, so it is called once on car 2, and the check below sees
    // that it stayed there.
    s.Next();
  }
  EXPECT_EQ(s.current, 2) << "no car past the last";
  EXPECT_EQ(
      ui.PurchaseButtonWithCoins->transform().GetChild(0)->gameObject().GetComponent<Text>()->text,
      "900");
}

TEST_F(PlayerSelectionTest, ALockedCarIsBoughtWithExactlyEnoughCoins) {
  EnsureGameInitialized();
  // The saved entries in another order than the screen's cars.
  SaveData::Instance->Players = {{"B", true}, {"C", true}, {"A", false}};
  Kbr_PlayerSelection& s = Start({{"A", false, 0}, {"B", true, 500}, {"C", true, 900}});
  // Exactly B's price: 500 - 500 leaves 0, so a balance equal to the price has to be enough.
  CurrencyStore::Set(500);
  // B is at place 1 on the screen, while place 1 of the saved list holds C; unlocking by position
  // would open the wrong car.
  s.Next();
  s.Selection_UI.BuyButton->onClick.Invoke();
  EXPECT_TRUE(Shown(s.Selection_UI.PurchaseDialog));
  s.Selection_UI.PurchaseButtonWithCoins->onClick.Invoke();
  EXPECT_EQ(CurrencyStore::Get(), 0);
  EXPECT_FALSE(s.Players[1].Locked);
  EXPECT_TRUE(Shown(s.Selection_UI.PlayBtn));
  EXPECT_FALSE(Shown(s.Selection_UI.PurchaseDialog));
  ASSERT_NE(Saved("B"), nullptr);
  EXPECT_FALSE(Saved("B")->Lock) << "the entry with the car's name";
  EXPECT_TRUE(Saved("C")->Lock) << "not the entry at the car's place";
  RestartGame();
  EnsureGameInitialized();
  EXPECT_FALSE(Saved("B")->Lock) << "saved at once";
}

TEST_F(PlayerSelectionTest, TooFewCoinsBuyNothing) {
  Kbr_PlayerSelection& s = Start({{"A", false, 0}, {"B", true, 500}});
  // One coin short of B's 500. The purchase is invoked without opening the dialog, so the refusal
  // has to come from the purchase itself.
  CurrencyStore::Set(499);
  s.Next();
  s.Selection_UI.PurchaseButtonWithCoins->onClick.Invoke();
  EXPECT_EQ(CurrencyStore::Get(), 499);
  EXPECT_TRUE(s.Players[1].Locked);
  EXPECT_FALSE(Shown(s.Selection_UI.PlayBtn));
  EXPECT_TRUE(Saved("B")->Lock);
}

TEST_F(PlayerSelectionTest, PlayStartsTheLevelWithTheCarShown) {
  Kbr_PlayerSelection& s = Start({{"A", false, 0}, {"B", false, 0}});
  s.Next();
  s.PlayLevel();
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 1);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
  EXPECT_TRUE(Shown(s.Selection_UI.LoadingScreen));
  // The session values and the loading screen are expected at once; the change of scene is given
  // 30 frames.
  Frames(30);
  EXPECT_EQ(engine().activeSceneName(), "Missions");
}

}  // namespace
