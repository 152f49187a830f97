/*
 * These tests press the main menu's buttons by object name, let frames or seconds pass, and
 * compare what is on screen with the saved record, the stored settings and the platform services.
 * StartAt loads the scene and has to come before the first Press. RestartGame followed by StartAt
 * stands for a new process on the same data directory, so what still holds afterwards was written
 * to disk and not just kept in memory. The player's progress is read back with SaveJson, while
 * coins and owned items go through CurrencyStore and OwnedItems.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kits/vehicle/vehicle_settings.h"
#include "menu_fixture.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "platform/time.h"
#include "race/game_play_manager.h"
#include "shell/analytics_bridge.h"
#include "shell/currency_store.h"
#include "shell/kbr_main_menu.h"
#include "shell/kbr_store_manager.h"
#include "shell/owned_items.h"

using engine::GameObject;
using engine::Json;
using engine::Transform;

namespace {

class MainMenuTest : public menu_testing::MenuTest {
 protected:
  // Looks the menu up anew on each call, so it stays right after a restart replaces the scene. The
  // result is dereferenced unchecked: a scene with the menu must be loaded.
  Kbr_MainMenu& Menu() { return *engine::FindObjectOfType<Kbr_MainMenu>(); }
  // Copies the event names in the order they were recorded, so that a test can check the sequence
  // by index.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& e : engine().GetService<engine::AnalyticsService>().events())
      out.push_back(e.name);
    return out;
  }
};

TEST_F(MainMenuTest, FirstVisitOffersUnlockEverythingThenLaterVisitsOpenOnTheBackground) {
  StartAt("MainMenu");
  EXPECT_FALSE(Shown("OfferPanel")) << "the popup waits a tenth of a second";
  // Just over the popup's delay of a tenth of a second; the check above ran before that time was
  // up.
  Seconds(0.12);
  EXPECT_TRUE(Shown("OfferPanel"));
  EXPECT_FALSE(Shown("Background"));
  Seconds(3);
  EXPECT_EQ(Banners(), 0u) << "no ads on a visit that offers the popup";
  EXPECT_TRUE(Ads().shown().empty());

  Press("UnlockAllContent");
  Json saved = SaveJson();
  EXPECT_TRUE(saved["RemoveAds"]);
  EXPECT_TRUE(saved["UnlockEverything"]);
  EXPECT_TRUE(saved["UnlockCars"]);
  EXPECT_TRUE(saved["UnlockTracks"]);
  EXPECT_EQ(saved["Level"], 16) << "every track the game has";
  // One entry for each of six cars, where false means open. A reset puts back true for all but the
  // first.
  EXPECT_EQ(saved["Player_Locked"], Json::parse("[false,false,false,false,false,false]"));
  EXPECT_TRUE(Shown("OfferPanel")) << "closes after 0.1 s";
  Seconds(0.12);
  EXPECT_FALSE(Shown("OfferPanel"));
  EXPECT_TRUE(Shown("Background"));

  // Drops the record in memory, so the second visit can know of the purchase only from the save
  // file.
  RestartGame();
  StartAt("MainMenu");
  EXPECT_TRUE(Shown("Background"));
  Seconds(3);
  EXPECT_FALSE(Shown("OfferPanel"));
  EXPECT_EQ(Banners(), 0u) << "ads were removed with everything else";
  EXPECT_TRUE(Ads().shown().empty());
}

TEST_F(MainMenuTest, EverythingUnlockedButAdsKeptOpensWithABanner) {
  // UnlockEverything alone leaves the popup nothing to offer but does not remove ads, so one
  // banner is due within the three seconds.
  SaveRecord([](SaveData& d) { d.UnlockEverything = true; });
  StartAt("MainMenu");
  EXPECT_TRUE(Shown("Background"));
  Seconds(3);
  EXPECT_FALSE(Shown("OfferPanel"));
  EXPECT_EQ(Banners(), 1u);
}

TEST_F(MainMenuTest, RemoveAdsSavesAtOnceAndHidesItsButtonAfterATenth) {
  StartAt("MainMenu");
  Press("RemoveAds");
  EXPECT_TRUE(SaveJson()["RemoveAds"]);
  // The save is already written here while the button still shows: the two effects are apart in
  // time, and the order of these checks proves it.
  EXPECT_TRUE(Shown("RemoveAds"));
  Seconds(0.12);
  EXPECT_FALSE(Shown("RemoveAds"));

  RestartGame();
  StartAt("MainMenu");
  EXPECT_FALSE(Shown("RemoveAds")) << "hidden from the start once ads are removed";
}

TEST_F(MainMenuTest, CarControlChoiceIsTintedSavedAndRewrittenAtEveryStart) {
  StartAt("MainMenu");
  Press("OpenSettings");
  Press("SelectCarControls(2)");
  for (int i = 0; i < 3; ++i) {
    auto* image =
        Object("SelectCarControls(" + std::to_string(i) + ")")->GetComponent<engine::Image>();
    // Green marks the chosen button and white the other two, so a tint left behind on an earlier
    // choice would fail here.
    EXPECT_EQ(image->color, i == 2 ? engine::Color(0, 1, 0, 1) : engine::Color(1, 1, 1, 1)) << i;
  }
  EXPECT_EQ(SaveJson()["CarControlIndex"], 2);

  // A compact file is as valid as an indented one; the next visit rewrites it all the same.
  WriteSave(SaveJson().dump());
  RestartGame();
  StartAt("MainMenu");
  // dump() without an indent writes a single line, so a line break in the file can only come from
  // the start having written it again.
  EXPECT_NE(SaveText().find('\n'), std::string::npos) << "the start saved the record again";
  EXPECT_EQ(SaveJson()["CarControlIndex"], 2);
  EXPECT_EQ(Object("SelectCarControls(2)")->GetComponent<engine::Image>()->color,
            engine::Color(0, 1, 0, 1));
}

// Each control button's caption names what the race then steers with.
TEST_F(MainMenuTest, EachCarControlButtonSaysWhatTheRaceSteersWith) {
  using vehicle::MobileControllerType;
  // The index is the number in the button's name, the caption is what the player reads, and the
  // last field is what the race must end up with.
  struct Case {
    int index;
    const char* caption;
    MobileControllerType race;
  };
  const Case cases[] = {{0, "BUTTONS", MobileControllerType::TouchScreen},
                        {1, "TILT", MobileControllerType::Tilt},
                        {2, "STEERING", MobileControllerType::SteeringWheel}};
  StartAt("MainMenu");
  Press("OpenSettings");
  // The race's set-up, asleep: only its reading of the saved choice is wanted.
  GameObject& holder = GameObject::Create("RaceSetUp");
  // Switched off before the component is added; in the other order the set-up would join a live
  // object and could begin its own work.
  holder.SetActive(false);
  auto& setup = holder.AddComponent<GamePlayManager>();
  for (const Case& c : cases) {
    const std::string button = "SelectCarControls(" + std::to_string(c.index) + ")";
    SCOPED_TRACE(button);
    Press(button);
    // Called by hand after each press, because the sleeping set-up does not pick up the new choice
    // by itself.
    setup.SetCarControls();
    EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileControllerType, c.race);
    Transform* caption = Object(button)->transform().Find("Caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->GetComponent<engine::Text>()->text, c.caption);
  }
}

TEST_F(MainMenuTest, SettingsSwitchTheWindowToFullScreenAndBack) {
  StartAt("MainMenu");
  // The window's state outlives the engine, so the test sets its own starting point and does not
  // rely on what an earlier test left.
  engine::Screen::SetFullScreen(false);
  Press("OpenSettings");
  Press("ToggleFullScreen");
  EXPECT_TRUE(engine::Screen::fullScreen());
  Press("ToggleFullScreen");
  EXPECT_FALSE(engine::Screen::fullScreen());
}

TEST_F(MainMenuTest, MusicOffPausesAtOnceButIsSavedOnlyWhenSettingsClose) {
  StartAt("MainMenu");
  EXPECT_FALSE(engine::AudioListener::pause());
  Press("OpenSettings");
  Press("MusicOff");
  EXPECT_TRUE(engine::AudioListener::pause());
  // The sprite shows which button is in force: here OFF carries MusicOnSelectedSprite and ON falls
  // back to UnselectedSprite.
  EXPECT_EQ(Menu().OffBtnImg->sprite, Menu().MusicOnSelectedSprite);
  EXPECT_EQ(Menu().OnBtnImg->sprite, Menu().UnselectedSprite);
  EXPECT_TRUE(SaveJson()["UseAudio"]);

  // Leaving without closing the settings: the file still says audio on.
  Press("PlayBtn");
  Frames(2);
  ASSERT_EQ(engine().activeSceneName(), "CarMenu");
  // The pause is process-wide and carries over into the next scene, although the file does not
  // know of it.
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_TRUE(SaveJson()["UseAudio"]);

  RestartGame();
  StartAt("MainMenu");
  EXPECT_FALSE(engine::AudioListener::pause()) << "the unsaved switch is gone with the process";
  Press("OpenSettings");
  Press("MusicOff");
  // Closing the panel is the step that writes the choice; the same MusicOff press without it was
  // lost at the restart above.
  Press("CloseSettings");
  EXPECT_FALSE(SaveJson()["UseAudio"]);
  EXPECT_FALSE(Shown("SettingsPanel"));
  Press("OpenSettings");
  Press("MusicOn");
  EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(MainMenuTest, ResetKeepsTheCoinBalanceAndOtherStoredSettings) {
  StartAt("MainMenu");
  CurrencyStore::Set(700);
  engine::PlayerPrefs::SetInt("RateUs", 1);
  // These two purchases move the record away from its defaults, so that the reset has something to
  // undo.
  Press("UnlockCars");
  Press("UnlockLevels");
  EXPECT_EQ(SaveJson()["Level"], 16);

  Press("OpenSettings");
  Press("AskResetProgress");
  Press("ConfirmReset");
  Json saved = SaveJson();
  EXPECT_EQ(saved["Level"], 1);
  EXPECT_FALSE(saved["UnlockCars"]);
  EXPECT_EQ(saved["Player_Locked"], Json::parse("[false,true,true,true,true,true]"));
  // The record in memory must be reset along with the file, or the next save would write the old
  // progress back.
  EXPECT_EQ(SaveData::Instance->Level, 1);
  EXPECT_EQ(CurrencyStore::Get(), 700);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RateUs"), 1);
  EXPECT_TRUE(GameManager::Instance().Initialized);
}

TEST_F(MainMenuTest, ResetProgressAsksFirst) {
  struct Case {
    const char* answer;
    bool wiped;
  };
  for (Case c : {Case{"CancelReset", false}, Case{"ConfirmReset", true}}) {
    SCOPED_TRACE(c.answer);
    SaveRecord([](SaveData& d) {
      d.Level = 5;
      d.UnlockCars = true;
      d.userName = "Kim";
    });
    StartAt("MainMenu");
    // Read after the start and not before it, since the start itself writes the record again and
    // may change the text.
    std::string before = SaveText();
    Press("OpenSettings");
    Press("AskResetProgress");
    EXPECT_TRUE(Shown("ResetDialog"));
    EXPECT_EQ(SaveText(), before) << "nothing is wiped on the first press";
    EXPECT_EQ(SaveData::Instance->Level, 5);
    Press(c.answer);
    EXPECT_FALSE(Shown("ResetDialog"));
    EXPECT_TRUE(Shown("SettingsPanel")) << "the answer leaves the settings open";
    Json saved = SaveJson();
    EXPECT_EQ(saved["Level"], c.wiped ? 1 : 5);
    // The save began with the cars unlocked, so the flag stays true after CancelReset and turns
    // false after ConfirmReset.
    EXPECT_EQ(saved["UnlockCars"], !c.wiped);
    EXPECT_EQ(TextOf("PlayerName"), c.wiped ? "Player" : "Kim");
    // Clears the record in memory, so the second answer starts from its own prepared save and not
    // from what the first one left.
    RestartGame();
  }
}

// The store's balance, its backdrop's top bar and the record of coins are one number.
TEST_F(MainMenuTest, TheStoreShowsOneBalanceThroughPurchases) {
  StartAt("MainMenu");
  Press("OpenStore");
  // The balance of the report: 6 500 coins from the store's own buttons.
  Press("OnClickAddCoins(5000)");
  Press("OnClickAddCoins(1000)");
  Press("OnClickAddCoins(500)");
  Frames(1);
  struct Step {
    const char* press;
    int balance;
  };
  // Traced from 6500: item 0 takes 300 and leaves 6200, 1000 coins make 7200, item 2 takes 800 and
  // leaves 6400, item 1 takes 500 and leaves 5900.
  for (Step step : {Step{"PurchaseVirtualItem(0)", 6200}, Step{"OnClickAddCoins(1000)", 7200},
                    Step{"PurchaseVirtualItem(2)", 6400}, Step{"PurchaseVirtualItem(1)", 5900}}) {
    SCOPED_TRACE(step.press);
    Press(step.press);
    Frames(1);
    // Stops at the first wrong balance, because each later step builds on this one.
    ASSERT_EQ(CurrencyStore::Get(), step.balance);
    // Every number on screen at least as large as any price is a balance: all must agree.
    std::vector<std::string> balances;
    engine::Engine::Current().ForEachObject([&](GameObject& go) {
      auto* text = go.GetComponent<engine::Text>();
      // Empty texts must be skipped here: they would pass the digits test below and make std::stoi
      // throw.
      if (!text || !go.activeInHierarchy() || text->text.empty()) return;
      if (text->text.find_first_not_of("0123456789") != std::string::npos) return;
      // The dearest item costs 800 and the balance never drops below 5900 here, so 1000 parts
      // prices from balances. The object's name is kept to show in a failure which label
      // disagrees.
      if (std::stoi(text->text) >= 1000) balances.push_back(go.name + "=" + text->text);
    });
    std::string shown = std::to_string(step.balance);
    for (const std::string& b : balances) EXPECT_EQ(b.substr(b.find('=') + 1), shown) << b;
    // The loop above also passes when it finds no label at all, so the two known ones are checked
    // by name.
    EXPECT_EQ(TextOf("Cointxt"), shown);
    EXPECT_EQ(TextOf("Coins"), shown) << "the top bar shows through the store's backdrop";
  }
}

TEST_F(MainMenuTest, CoinRewardsRaiseTheBalanceAndEveryCoinLabel) {
  StartAt("MainMenu");
  CurrencyStore::Set(100);
  Menu().AddCoins(250);
  EXPECT_EQ(CurrencyStore::Get(), 350);
  // A completed video is worth 500 coins: 350 becomes 850.
  Menu().RewardedVideoCompleted();
  EXPECT_EQ(CurrencyStore::Get(), 850);
  for (auto& label : Menu().coinsText) EXPECT_EQ(label->text, "850");
}

TEST_F(MainMenuTest, AvatarPanelStoresTypedNameAndChosenAvatar) {
  StartAt("MainMenu");
  Press("showAvatarPanel");
  EXPECT_TRUE(SaveJson()["avatarPanelShown"]);
  Press("selectAvatar(2)");
  // The first child of each avatar button is its selection mark. activeSelf reads the mark's own
  // switch, and exactly one of the four may be on.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Object("selectAvatar(" + std::to_string(i) + ")")
                  ->transform()
                  .GetChild(0)
                  ->gameObject()
                  .activeSelf(),
              i == 2);
  // The press gives the field the focus; the text queued next is taken in during the following
  // frame.
  Press("NameInputField");
  engine().input().QueueText("Ace");
  Frames(1);
  Press("CloseAvatarPanel");
  EXPECT_FALSE(Shown("AvatarPanel"));
  EXPECT_EQ(TextOf("PlayerName"), "Ace");
  EXPECT_EQ(SaveJson()["userName"], "Ace");
  EXPECT_EQ(SaveJson()["avatarIndex"], 2);
  auto avatar2 = Object("selectAvatar(2)")->GetComponent<engine::Image>()->sprite;
  for (auto& image : Menu().userAvatarImg) EXPECT_EQ(image->sprite, avatar2);

  // Reopened, the panel starts from the saved choice: closing it changes nothing.
  Press("showAvatarPanel");
  EXPECT_TRUE(Object("selectAvatar(2)")->transform().GetChild(0)->gameObject().activeSelf());
  Press("CloseAvatarPanel");
  EXPECT_EQ(SaveJson()["avatarIndex"], 2);
  EXPECT_EQ(TextOf("PlayerName"), "Ace");

  // An emptied name shows "Player" and leaves the stored one alone.
  Press("showAvatarPanel");
  Press("NameInputField");
  // One stroke for each letter of "Ace". Press and release get a frame each, so that they count as
  // three separate strokes.
  for (int i = 0; i < 3; ++i) {
    engine().input().QueueKey(engine::KeyCode::Backspace, true);
    Frames(1);
    engine().input().QueueKey(engine::KeyCode::Backspace, false);
    Frames(1);
  }
  Press("CloseAvatarPanel");
  EXPECT_EQ(TextOf("PlayerName"), "Player");
  EXPECT_EQ(SaveJson()["userName"], "Ace");

  RestartGame();
  StartAt("MainMenu");
  EXPECT_EQ(TextOf("PlayerName"), "Ace");
}

TEST_F(MainMenuTest, BackKeyShowsTheQuitDialogAndExitQuits) {
  StartAt("MainMenu");
  EXPECT_FALSE(Shown("ExitDialogue"));
  engine().input().QueueKey(engine::KeyCode::Escape, true);
  Frames(1);
  EXPECT_TRUE(Shown("ExitDialogue"));
  // The key has to be let go before it can count as a new press further down.
  engine().input().QueueKey(engine::KeyCode::Escape, false);
  Frames(1);
  Press("CloseExitDialogue");
  EXPECT_FALSE(Shown("ExitDialogue"));
  EXPECT_FALSE(engine().quitRequested());
  engine().input().QueueKey(engine::KeyCode::Escape, true);
  Frames(1);
  Press("Exit");
  // Exit only leaves a request that can be read back; the engine itself is still there to be
  // asked.
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MainMenuTest, PlayOpensTheCarMenuAndReportsTheVisit) {
  // Consent must be stored before the scene starts, because the first event expected below is
  // recorded by that start.
  AgreeToAnalytics();
  StartAt("MainMenu");
  EXPECT_FALSE(Shown("HelpScreen"));
  Press("ShowHelp");
  EXPECT_TRUE(Shown("HelpScreen"));
  Press("CloseHelp");
  Press("PlayBtn");
  Frames(2);
  EXPECT_EQ(engine().activeSceneName(), "CarMenu");
  auto events = Events();
  // Guards the three indexed reads below; further events after them are allowed.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "main_menu_started");
  EXPECT_EQ(events[1], "main_menu_closed");
  EXPECT_EQ(events[2], "level_selection_started");
}

// The help names, for each way to play in the window, how to steer, confirm and go back.
TEST_F(MainMenuTest, HelpListsTheControlsOfEachDevice) {
  StartAt("MainMenu");
  Press("ShowHelp");
  ASSERT_TRUE(Shown("HelpScreen"));
  struct Device {
    const char* name;
    std::vector<const char*> mentions;
  };
  const Device devices[] = {{"KEYBOARD", {"Arrows", "Enter", "Esc", "pause", "F11"}},
                            {"MOUSE", {"Click", "hold", "arrows"}},
                            {"GAMEPAD", {"D-pad", "stick", "A", "B", "pause"}}};
  for (const Device& d : devices) {
    SCOPED_TRACE(d.name);
    // Object names are built from the device: "KEYBOARD" gives ControlsKEYBOARD for the heading
    // and ControlsKEYBOARDKeys for the text listing its keys.
    std::string caption = std::string("Controls") + d.name;
    EXPECT_TRUE(Shown(caption));
    EXPECT_EQ(TextOf(caption), d.name);
    std::string keys = TextOf(caption + "Keys");
    for (const char* word : d.mentions) EXPECT_NE(keys.find(word), std::string::npos) << word;
  }
}

// The store's items give what they say, kept with the coins, and each button shows what
// the player owns of it; turbo is sold once.
TEST_F(MainMenuTest, StoreItemsAreGivenAndShownAsOwned) {
  CurrencyStore::Set(2500);
  StartAt("MainMenu");
  // The popup may be up at this point, depending on the time the start took; it is closed so that
  // the store can be opened.
  if (Shown("OfferPanel")) Press("CloseOffer");
  Press("OpenStore");
  Frames(1);
  // Reads the label under an item's button. A missing button or label gives "<no label>", which
  // keeps it apart from the empty text that means nothing is owned.
  auto owned = [](int id) {
    GameObject* button = Object("PurchaseVirtualItem(" + std::to_string(id) + ")");
    engine::Transform* label = button ? button->transform().Find("Owned") : nullptr;
    return label ? label->GetComponent<engine::Text>()->text : std::string("<no label>");
  };
  for (int id = 0; id < 3; ++id) EXPECT_EQ(owned(id), "") << id;
  struct Buy {
    int id;
    int balance;  // after it
    int nitro, shields, turbo;
    const char* shown;
  };
  // Counts and balances are running totals from 2500 coins: two nitro packs at 300 leave 1900, a
  // shield at 500 leaves 1400 and turbo at 800 leaves 600.
  const Buy buys[] = {
      {0, 2200, 3, 0, 0, "OWNED: 3"},  // a nitro pack is three
      {0, 1900, 6, 0, 0, "OWNED: 6"},
      {1, 1400, 6, 1, 0, "OWNED: 1"},
      {2, 600, 6, 1, 1, "OWNED"},
  };
  for (const Buy& b : buys) {
    SCOPED_TRACE("item " + std::to_string(b.id));
    Press("PurchaseVirtualItem(" + std::to_string(b.id) + ")");
    Frames(1);
    EXPECT_EQ(CurrencyStore::Get(), b.balance);
    EXPECT_EQ(OwnedItems::Count(OwnedItems::kNitro), b.nitro);
    EXPECT_EQ(OwnedItems::Count(OwnedItems::kShield), b.shields);
    EXPECT_EQ(OwnedItems::Count(OwnedItems::kTurbo), b.turbo);
    EXPECT_EQ(owned(b.id), b.shown);
  }
  // Turbo owned: its button takes no more presses, and the store sells it no more.
  auto* turbo = Object("PurchaseVirtualItem(2)")->GetComponent<engine::Button>();
  EXPECT_FALSE(turbo->interactable);
  CurrencyStore::Set(5000);
  // Called directly because the button no longer reacts. With 5000 coins the price is no obstacle,
  // so an unchanged balance shows that owning turbo is what stops the sale.
  engine::FindObjectOfType<Kbr_StoreManager>()->PurchaseVirtualItem(2);
  EXPECT_EQ(CurrencyStore::Get(), 5000);
  EXPECT_EQ(OwnedItems::Count(OwnedItems::kTurbo), 1);
  // Too few coins: nothing taken, nothing given.
  CurrencyStore::Set(200);
  // A shield costs 500, so 200 coins do not cover it.
  Press("PurchaseVirtualItem(1)");
  EXPECT_EQ(CurrencyStore::Get(), 200);
  EXPECT_EQ(OwnedItems::Count(OwnedItems::kShield), 1);
  // What is owned outlives the game: it is in the stored settings.
  EXPECT_EQ(engine().settings().GetInt("nitroOwned"), 6);
}

TEST_F(MainMenuTest, StoreLinksOpenTheConfiguredPages) {
  StartAt("MainMenu");
  Press("MoreFunBtn");
  // back() on an empty list is undefined, so the test ends here if no page was opened.
  ASSERT_FALSE(engine::Application::openedUrls().empty());
  EXPECT_EQ(engine::Application::openedUrls().back(), Menu().moreGamesUrl);
  Menu().ShowRateUs();
  EXPECT_EQ(engine::Application::openedUrls().back(), Menu().rateUsUrl);
  // The rating page has to be this application's own, so its address must contain the
  // application's identifier.
  EXPECT_NE(Menu().rateUsUrl.find(engine::Application::identifier()), std::string::npos);
}

}  // namespace
