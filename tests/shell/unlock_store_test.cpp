/*
 * Checks what the store and the unlock helpers do to the player's record, the save file and the
 * coin balance. Tests begin with a newly loaded SaveData::Instance, which the handlers change, and
 * call those handlers directly without starting a scene. Many then read the save file back instead
 * of the record in memory, so a handler that forgot to save would be noticed. A second fixture
 * adds a small shop with two items, for the button labels, purchases and closing.
 */
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/time.h"
#include "shell/currency_store.h"
#include "shell/helper.h"
#include "shell/kbr_store_manager.h"
#include "shell/store_script.h"
#include "shell/unlocks.h"
#include "shell_fixture.h"

using engine::GameObject;
using engine::Json;

namespace {

class UnlockTest : public shell_testing::ShellTest {
 protected:
  // The base constructors have already made the engine and cleared the shell's state, so the
  // record is loaded from, and saved to, this test's own directory.
  UnlockTest() { LoadFresh(); }
  // The two lists read in opposite ways: false in Player_Locked means an open car, true in
  // unlockedLevel an open track.
  void ExpectEverythingUnlocked() {
    Json saved = SaveJson();
    EXPECT_EQ(saved["Player_Locked"], Json::parse("[false,false,false,false,false,false]"));
    ExpectAllTracks(saved);
    for (const char* flag : {"UnlockTracks", "UnlockCars", "UnlockEverything", "RemoveAds"})
      EXPECT_TRUE(saved[flag]) << flag;
  }
  // All sixteen tracks: listed open, and Level covering them (the car menu opens 0..Level-1).
  static void ExpectAllTracks(const Json& saved) {
    EXPECT_EQ(saved["Level"], 16);
    EXPECT_EQ(saved["unlockedLevel"], Json(std::vector<bool>(16, true)));
  }
};

TEST_F(UnlockTest, EveryUnlockEverythingHandlerOpensAllAndSaves) {
  StoreScript& store = GameObject::Create("Store").AddComponent<StoreScript>();
  store.OnClickUnlockEverythingBtn();
  ExpectEverythingUnlocked();

  RestartGame();
  LoadFresh();
  GameObject::Create("Endless").AddComponent<EndlessUnlockController>().UnlockAllContent();
  ExpectEverythingUnlocked();
}

TEST_F(UnlockTest, StoreHandlersChangeOnlyWhatTheyName) {
  StoreScript& store = GameObject::Create("Store").AddComponent<StoreScript>();
  store.OnClickUnlockCars();
  Json saved = SaveJson();
  EXPECT_TRUE(saved["UnlockCars"]);
  EXPECT_EQ(saved["Player_Locked"], Json::parse("[false,false,false,false,false,false]"));
  EXPECT_EQ(saved["Level"], 1);
  EXPECT_FALSE(saved["RemoveAds"]);
  // The steps build on one record, so the cars opened above stay open while the tracks are added.
  store.OnClickUnlockLevels();
  ExpectAllTracks(SaveJson());
  EXPECT_TRUE(SaveJson()["UnlockTracks"]);
  EXPECT_FALSE(SaveJson()["UnlockEverything"]);
  store.OnClickRemoveAdsBtn();
  EXPECT_TRUE(SaveJson()["RemoveAds"]);
  // Cars, tracks and ads have now been bought one by one, yet this flag stays false: it is not
  // worked out from the other three.
  EXPECT_FALSE(SaveJson()["UnlockEverything"]);
}

TEST_F(UnlockTest, AllTracksNeverLowersTheCareerLevel) {
  // Opening all tracks raises Level to 16 only when it is lower, so 20 stays 20.
  SaveData::Instance->Level = 20;
  Unlocks::AllTracks(*SaveData::Instance);
  EXPECT_EQ(SaveData::Instance->Level, 20);
}

// A record saved by an older game lists fewer cars and tracks; "all" means all the same.
TEST_F(UnlockTest, UnlockingAllReachesWhatAnOlderRecordDoesNotList) {
  SaveData& d = *SaveData::Instance;
  // Two cars and three tracks are listed. Going by the lists' own lengths would stop there, so the
  // unlock has to grow them to 6 and 16 entries as well as change the values.
  d.Player_Locked = {false, true};
  d.unlockedLevel = {true, false, false};
  d.Level = 1;
  Unlocks::Everything(d);
  EXPECT_EQ(d.Player_Locked, std::vector<bool>(6, false));
  EXPECT_EQ(d.unlockedLevel, std::vector<bool>(16, true));
  EXPECT_EQ(d.Level, 16);
}

TEST_F(UnlockTest, AddCoinsShowsTheNewBalance) {
  GameObject& go = GameObject::Create("Store");
  // Kept inactive while the store is added, so that the label and the balance of 700 are in place
  // when SetActive(true) opens it.
  go.SetActive(false);
  StoreScript& store = go.AddComponent<StoreScript>();
  auto& label = GameObject::Create("Cointxt").AddComponent<engine::Text>();
  store.Cointxt = engine::Ref<engine::Text>(label);
  CurrencyStore::Set(700);
  go.SetActive(true);
  EXPECT_EQ(label.text, "700") << "shown when the store opens";
  // 700 + 500 = 1200, and the label must follow within the call, as no frame runs before it is
  // checked.
  store.OnClickAddCoins(500);
  EXPECT_EQ(CurrencyStore::Get(), 1200);
  EXPECT_EQ(label.text, "1200");
}

TEST_F(UnlockTest, HelperUnlocksWorkOnTheSavedCarList) {
  SaveData::Instance->Players = {{"A", true}, {"B", true}};
  // The argument becomes the saved Level, here 1 to 9, and does not limit which entries of Players
  // are opened.
  Helper::UnlockEverything(9);
  Json saved = SaveJson();
  EXPECT_TRUE(saved["RemoveAds"]);
  EXPECT_EQ(saved["Level"], 9);
  EXPECT_EQ(saved["Players"],
            Json::parse(R"([{"Name":"A","Lock":false},{"Name":"B","Lock":false}])"));
  EXPECT_EQ(saved["Player_Locked"][1], true) << "the car menu's locks are another list";

  // An empty list: nothing to unlock, but the record is still saved.
  SaveData::Instance->Players.clear();
  // The name serves as a marker: it can be on disk only if the call below saved the record.
  SaveData::Instance->userName = "Saved";
  Helper::UnlockAllPlayers();
  EXPECT_EQ(SaveJson()["userName"], "Saved");
  EXPECT_TRUE(SaveJson()["Players"].empty());
}

class StoreManagerTest : public UnlockTest {
 protected:
  // Items are wired after the component is added, which works because the buttons are filled no
  // sooner than the first frame, run at the end. Both buttons have children with the same names,
  // so these must be looked up below their own button.
  StoreManagerTest() {
    store = &GameObject::Create("StoreManager").AddComponent<Kbr_StoreManager>();
    for (int i = 0; i < 2; ++i) {
      GameObject& button = GameObject::Create("Item" + std::to_string(i));
      auto& b = button.AddComponent<engine::Button>();
      for (const char* part : {"Name", "Price"}) {
        GameObject& child = GameObject::Create(part);
        child.transform().SetParent(&button.transform());
        child.AddComponent<engine::Text>();
      }
      GameObject& icon = GameObject::Create("Icon");
      icon.transform().SetParent(&button.transform());
      icon.AddComponent<engine::Image>();
      icon.SetActive(false);  // found all the same
      auto sprite = std::make_shared<engine::Sprite>();
      // The prices come out as 300 for item 0 and 500 for item 1.
      store->VirtualItems.push_back({"Item " + std::to_string(i), "key", 300 + 200 * i, 1, sprite,
                                     engine::Ref<engine::Button>(b)});
    }
    coins = &GameObject::Create("Coins").AddComponent<engine::Text>();
    store->Coins = engine::Ref<engine::Text>(*coins);
    Frames(1);
  }
  // Both point into the engine's world, so they are good only until that engine is dropped; a test
  // that restarts the game must not go on using them.
  Kbr_StoreManager* store;
  engine::Text* coins;
};

TEST_F(StoreManagerTest, FillsItsButtonsAndKeepsTheBalanceShown) {
  GameObject& item = store->VirtualItems[1].ItemButton->gameObject();
  EXPECT_EQ(Helper::FindChild(item, "Name")->GetComponent<engine::Text>()->text, "Item 1");
  EXPECT_EQ(Helper::FindChild(item, "Price")->GetComponent<engine::Text>()->text, "500");
  EXPECT_EQ(Helper::FindChild(item, "Icon")->GetComponent<engine::Image>()->sprite,
            store->VirtualItems[1].Icon);
  // Set without telling the store, so the label can be right only if the store reads the balance
  // again in the next frame.
  CurrencyStore::Set(42);
  Frames(1);
  EXPECT_EQ(coins->text, "42");
  // A balance equal to the price is enough: 42 covers 42 but not 43.
  EXPECT_TRUE(store->CoinsCheck(42));
  EXPECT_FALSE(store->CoinsCheck(43));
}

TEST_F(StoreManagerTest, PurchasesTakeThePriceOnlyWhenCovered) {
  // 400 does not cover 500, so the first purchase changes nothing; the second leaves 400 - 300 =
  // 100. Index 7 is past the two items and must be ignored.
  CurrencyStore::Set(400);
  store->PurchaseVirtualItem(1);  // costs 500
  EXPECT_EQ(CurrencyStore::Get(), 400);
  store->PurchaseVirtualItem(0);  // costs 300
  EXPECT_EQ(CurrencyStore::Get(), 100);
  store->PurchaseVirtualItem(7);  // no such item
  EXPECT_EQ(CurrencyStore::Get(), 100);
}

TEST_F(StoreManagerTest, ClosingResumesTimeButKeepsTheSoundSwitch) {
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetPause(true);
  // UseAudio is still on in the new record, so closing lifts the audio pause as well as setting
  // the time scale to 1.
  store->CloseStore();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_FALSE(store->gameObject().activeSelf());

  SaveData::Instance->UseAudio = false;
  engine::AudioListener::SetPause(true);
  // The first close switched the object off, so it is opened again before the second one.
  store->gameObject().SetActive(true);
  store->CloseStore();
  EXPECT_TRUE(engine::AudioListener::pause()) << "the player switched the sound off";
}

}  // namespace
