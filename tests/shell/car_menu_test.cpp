/*
 * Drives the car menu scene through the CarMenuTest fixture and checks what the player sees, what
 * lands in PlayerPrefs and what reaches the save record. Each test calls Open() itself, after
 * writing any settings or record it needs, because the menu takes them in while opening. Input
 * mostly goes through Press, which names a control and sometimes an argument, while a few steps
 * call Menu() directly. RestartGame() followed by Open() separates what was stored from what lived
 * only in memory. GameManager carries the mode, level and track number from the menu into the
 * race.
 */
#include <gtest/gtest.h>

#include "car_menu_fixture.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "shell/currency_store.h"
#include "shell/kbr_store_manager.h"
#include "shell/menu_manager.h"

using engine::Json;
namespace PlayerPrefs = engine::PlayerPrefs;
using menu_testing::CarMenuTest;
using State = MenuManager::State;
using Mode = GameManager::SelectedMode;

namespace {

TEST_F(CarMenuTest, OpeningResetsOpponentsAndLapsAndReportsTheVisit) {
  // Consent has to be given before Open, because the event checked below is reported while the
  // menu opens.
  AgreeToAnalytics();
  // Both values differ from 1, so the checks below prove that opening overwrote them.
  PlayerPrefs::SetInt("Opponents", 4);
  PlayerPrefs::SetInt("Laps", 7);
  Open();
  EXPECT_EQ(PlayerPrefs::GetInt("Opponents"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 1);
  EXPECT_EQ(Menu().state, State::Main);
  EXPECT_TRUE(Shown("MainPanel"));
  const auto& events = engine().GetService<engine::AnalyticsService>().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "level_selection_started");
  EXPECT_EQ(events.back().value, "started");
  // Counts the models whose own active flag is set; the cars share one showroom, so exactly one
  // may be on.
  int shownModels = 0;
  for (const auto& v : Menu().menuVehicles) shownModels += v.vehicle->activeSelf() ? 1 : 0;
  EXPECT_EQ(shownModels, 1);
}

TEST_F(CarMenuTest, FreeModeKeepsThePlayersOwnRaceSettings) {
  Open();
  ToTrackScreen("Free");
  Press("SetEnviromentTrackNumber(2)");
  EXPECT_EQ(GameManager::Instance().Mode, Mode::FreeMode);
  EXPECT_TRUE(Shown("FreeModePanel"));
  EXPECT_FALSE(Shown("CareerModePanel"));
  // The argument is an index and the stored value is one more: AdjustLaps(2) stores 3 laps and
  // AdjustAiCount(3) stores 4 rivals.
  Press("AdjustLaps(2)");
  EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 3);
  Press("AdjustAiCount(3)");
  EXPECT_EQ(PlayerPrefs::GetInt("Opponents"), 4);
  // The card shows the race that will be run, not the track's own laps and rivals.
  ASSERT_NE(Menu().menuTracks[0].laps, 3);
  EXPECT_EQ(Menu().freeTrack.laps->text, "3");
  EXPECT_EQ(Menu().freeTrack.aiCount->text, "4");
  Press("AdjustAiDifficulty(4)");
  EXPECT_EQ(PlayerPrefs::GetInt("AiDifficulty"), 4);
  Press("SetRaceType(Drift)");
  EXPECT_EQ(PlayerPrefs::GetString("RaceType"), "Drift");
  Menu().AdjustLaps(7);  // outside 0..4: the track changes, the stored laps do not
  EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 3);

  // Play needs a scene that can be loaded; without one the menu stays on the track screen, as the
  // missing scene test shows.
  AddScene("Track01");
  Press("Play");
  EXPECT_EQ(PlayerPrefs::GetString("RaceType"), "Drift");
  EXPECT_EQ(PlayerPrefs::GetInt("AiDifficulty"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Opponents"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 3);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerVehicle"), "Car_Falcon");
  // CurrentLevel is the track's index plus one: index 0 gives 1 here, and index 2 gives 3 in the
  // career test.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
  // SetEnviromentTrackNumber(2) above chose number 3, and Play must not replace it with a number
  // of its own.
  EXPECT_EQ(GameManager::Instance().CurrentTrack, 3) << "free mode leaves the scenery's number";
  EXPECT_TRUE(Shown("LoadingPanel"));
  // The load runs over several frames, so the new scene is not expected to be active right after
  // Play.
  Frames(10);
  EXPECT_EQ(engine().activeSceneName(), "Track01");
}

// Free mode's Play keeps the track number: opening free mode gives it the chosen track's own
// number, so a race started without a scenery choice runs on a track that exists, whatever
// the number was before (a fresh start's 0, a stray value, a career race's).
TEST_F(CarMenuTest, OpeningFreeModeTakesTheTracksOwnNumber) {
  struct Case {
    int before;
    int nextArrows;  // presses on the career track screen before going free
  };
  // The first two cases stay on the track the screen opens with; the others move one and two
  // tracks on. Level 3 opens all the tracks they reach, so Play is not held up by a lock.
  for (Case c : {Case{0, 0}, Case{-1, 0}, Case{7, 1}, Case{4, 2}}) {
    // The previous case ended by pressing Play, so each case needs a menu of its own.
    RestartGame();
    SaveRecord([](SaveData& d) { d.Level = 3; });  // the first three tracks open
    Open();
    // Set after Open and before the mode button, so that the button's effect on a leftover number
    // is what gets tested.
    GameManager::Instance().CurrentTrack = c.before;
    ToTrackScreen("Career");
    for (int i = 0; i < c.nextArrows; ++i) Press("NextArrow");
    // Back leads to the mode screen and keeps trackIndex, so free mode starts from the track
    // chosen in career.
    Press("Back");
    Press("OnClickModeBtn(Free)");
    const MenuTrack track = Menu().menuTracks[Menu().trackIndex];
    // Checked here and again after Play: the first shows that the mode button sets the number, the
    // second that Play leaves it alone.
    EXPECT_EQ(GameManager::Instance().CurrentTrack, track.trackNo) << "from " << c.before;
    AddScene(track.sceneName);
    Press("Play");
    EXPECT_EQ(GameManager::Instance().CurrentTrack, track.trackNo) << "from " << c.before;
  }
}

TEST_F(CarMenuTest, CareerPlayStoresTheTracksSettings) {
  AgreeToAnalytics();
  // Level 3 opens indices 0 to 2, so the two presses of NextArrow below end on the last open
  // track.
  SaveRecord([](SaveData& d) { d.Level = 3; });
  Open();
  ToTrackScreen("Career");
  Press("NextArrow");
  Press("NextArrow");
  const MenuTrack track = Menu().menuTracks[2];  // a copy: the menu goes with its scene
  AddScene(track.sceneName);
  Press("Play");
  Menu().Back();  // the next scene is on its way: nothing to go back to
  EXPECT_EQ(Menu().state, State::Loading);
  EXPECT_EQ(PlayerPrefs::GetString("RaceType"), RaceTypeName(track.raceType));
  // Career play stores the difficulty as its name, so it is read back as a string.
  EXPECT_EQ(PlayerPrefs::GetString("AiDifficulty"), AIDifficultyName(track.aiDifficulty));
  EXPECT_EQ(PlayerPrefs::GetInt("Opponents"), track.aiCount);
  EXPECT_EQ(PlayerPrefs::GetInt("Laps"), track.laps);
  EXPECT_TRUE(log_.Contains(std::to_string(track.laps) + "....Laps..."));
  EXPECT_EQ(GameManager::Instance().CurrentTrack, track.trackNo);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);

  // The reference turns false once the bar is destroyed with the menu's scene, which ends the
  // loop. The cap of 200 frames makes a load that never finishes fail the test instead of hanging
  // it.
  engine::Ref<engine::Image> bar = Menu().loadingBar;
  bool barMovedBeforeTheEnd = false;
  for (int i = 0; i < 200 && bar; ++i) {
    Frames(1);
    // Tested again because the frame just run may have finished the load and destroyed the bar.
    if (bar)
      barMovedBeforeTheEnd = barMovedBeforeTheEnd || (bar->fillAmount > 0 && bar->fillAmount < 1);
  }
  EXPECT_TRUE(barMovedBeforeTheEnd) << "the bar follows the load's progress";
  EXPECT_EQ(engine().activeSceneName(), track.sceneName);
  const auto& events = engine().GetService<engine::AnalyticsService>().events();
  EXPECT_EQ(events.back().name, "level_selection_closed");
}

TEST_F(CarMenuTest, AMissingTrackSceneIsReportedAndTheMenuStaysUsable) {
  Open();
  ToTrackScreen("Career");
  // Changed in the live list after opening, because Play takes the scene name from there when it
  // is pressed.
  Menu().menuTracks[0].sceneName = "Track99";  // a track whose scene the build lacks
  Press("Play");
  EXPECT_TRUE(
      log_.Contains("Scene 'Track99' couldn't be loaded because it has not been added to "
                    "the build settings",
                    engine::LogLevel::Error));
  // A refused load must not leave the state at Loading, where Back does nothing and the player
  // would be stuck.
  EXPECT_EQ(Menu().state, State::TrackSelect);
  EXPECT_TRUE(Shown("CareerModePanel"));
  EXPECT_FALSE(Shown("LoadingPanel"));
  Press("Back");
  EXPECT_EQ(Menu().state, State::ModeSelect);
}

TEST_F(CarMenuTest, BuyingACarWithExactlyItsPriceUnlocksItForGood) {
  Open();
  Press("VehicleSelect");
  Press("NextArrow");
  // A reference into the menu's own list, so it must not be used after RestartGame below; the last
  // check looks the car up again.
  const MenuVehicle& car = Menu().menuVehicles[1];
  ASSERT_FALSE(car.unlocked);
  EXPECT_TRUE(Shown("LockImage"));
  EXPECT_FALSE(Shown("ChooseVehicle"));
  // The boundary case: a balance equal to the price is enough and leaves 0.
  CurrencyStore::Set(car.price);
  Press("Buy");
  EXPECT_EQ(PromptTitle(), "CONFIRM ACTION");
  EXPECT_EQ(PromptMessage(), "Do you really want to purchase this vehicle?");
  EXPECT_TRUE(Shown("ClosePromptPanel"));
  Press("AcceptPrompt");
  EXPECT_EQ(CurrencyStore::Get(), 0);
  EXPECT_FALSE(Shown("PromptPanel"));
  EXPECT_TRUE(Shown("ChooseVehicle"));
  // The purchase is recorded twice, as a cleared lock in the save record and as a 1 under the
  // car's name plus "Unlocked" in PlayerPrefs.
  EXPECT_FALSE(SaveJson()["Player_Locked"][1]);
  EXPECT_EQ(PlayerPrefs::GetInt(car.name + "Unlocked"), 1);

  RestartGame();
  Open();
  EXPECT_TRUE(Menu().menuVehicles[1].unlocked);
}

TEST_F(CarMenuTest, ShortOfCoinsThePromptOnlyInforms) {
  Open();
  Press("VehicleSelect");
  Press("NextArrow");
  int price = Menu().menuVehicles[1].price;
  // One coin short is the nearest balance that must be refused. Accepting the prompt then changes
  // neither the balance nor the lock.
  CurrencyStore::Set(price - 1);
  Press("Buy");
  EXPECT_EQ(PromptTitle(), "NOT ENOUGH CURRENCY");
  EXPECT_EQ(PromptMessage(), "You do not have enough currency to buy this vehicle");
  EXPECT_FALSE(Shown("ClosePromptPanel"));
  Press("AcceptPrompt");
  EXPECT_EQ(CurrencyStore::Get(), price - 1);
  EXPECT_FALSE(Menu().menuVehicles[1].unlocked);
  EXPECT_TRUE(SaveJson()["Player_Locked"][1]);
}

TEST_F(CarMenuTest, PromptTextsNameWhatIsBought) {
  struct Case {
    int coins;
    const char* title;
    const char* message;
  };
  Open();
  ToTrackScreen("Career");
  Press("NextArrow");
  int trackPrice = Menu().menuTracks[1].price;
  for (Case c : {Case{trackPrice, "CONFIRM ACTION", "Do you really want to purchase this track?"},
                 Case{trackPrice - 1, "NOT ENOUGH CURRENCY",
                      "You do not have enough currency to buy this track"}}) {
    CurrencyStore::Set(c.coins);
    Press("Buy");
    EXPECT_EQ(PromptTitle(), c.title);
    EXPECT_EQ(PromptMessage(), c.message);
    // Hides the prompt without accepting it, so the track is still locked for the next case and
    // for the purchase after the loop.
    Menu().promptPanel->SetActive(false);
  }
  // The loop's last case left the balance one coin short, so the full price is set again before
  // buying.
  CurrencyStore::Set(trackPrice);
  Press("Buy");
  Press("AcceptPrompt");
  EXPECT_TRUE(SaveJson()["unlockedLevel"][1]);
  EXPECT_EQ(PlayerPrefs::GetInt(Menu().menuTracks[1].name + "Unlocked"), 1);
  EXPECT_TRUE(Shown("Play"));

  Press("Back");
  Press("Back");  // mode screen → garage
  Press("Customize");
  Press("SetPaint(1)");
  int total = Menu().CustomizeTotal();
  // The second case sets total - 1 coins, so a total of 0 would put the balance below zero and
  // test nothing useful.
  ASSERT_GT(total, 0);
  for (Case c : {Case{total, "CONFIRM ACTION", "Do you really want to make this purchase?"},
                 Case{total - 1, "NOT ENOUGH CURRENCY",
                      "You do not have enough currency to make this purchase"}}) {
    CurrencyStore::Set(c.coins);
    Press("Buy");
    EXPECT_EQ(PromptTitle(), c.title);
    EXPECT_EQ(PromptMessage(), c.message);
  }
}

TEST_F(CarMenuTest, PaintIsPreviewedRevertedUnlessPaidAndKeptOncePaid) {
  Open();
  Press("VehicleSelect");
  MenuVehicle& car = Menu().menuVehicles[0];
  // Copied by value before any paint is applied, so it still holds the first colour once the body
  // has changed.
  engine::Color original = car.vehicleBody->color;
  Press("Customize");
  Press("SetPaint(1)");
  engine::Color blue = Menu().customize.paints[1];
  EXPECT_EQ(car.vehicleBody->color, blue);
  Press("Back");
  EXPECT_EQ(Menu().state, State::VehicleSelect);
  EXPECT_EQ(car.vehicleBody->color, original) << "unpaid paint is taken off again";

  Press("Customize");
  Press("SetPaint(1)");
  // The extra 50 shows that just the paint's price is taken: paintPrice + 50 leaves 50.
  CurrencyStore::Set(Menu().customize.paintPrice + 50);
  Press("Buy");
  Press("AcceptPrompt");
  EXPECT_EQ(CurrencyStore::Get(), 50);
  EXPECT_EQ(Menu().state, State::VehicleSelect);
  EXPECT_EQ(car.vehicleBody->color, blue);

  RestartGame();
  Open();
  // The car is fetched from the new menu, because the reference taken above belongs to the menu
  // that RestartGame ended.
  EXPECT_EQ(Menu().menuVehicles[0].vehicleBody->color, blue);
}

TEST_F(CarMenuTest, LevelThreeUnlocksTheFirstThreeTracksWhateverTheArraySays) {
  // The record is made to disagree with the result: only Level is raised, and the first car is
  // marked locked though the scene offers it unlocked.
  SaveRecord([](SaveData& d) {
    d.Level = 3;
    d.Player_Locked[0] = true;  // the scene's own unlocked car wins
  });
  Open();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Menu().menuTracks[i].unlocked, i < 3) << i;
  // The menu also writes what it worked out back to the shared record, so later readers see the
  // same open tracks.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SaveData::Instance->unlockedLevel[i], i < 3) << i;
  EXPECT_FALSE(SaveData::Instance->Player_Locked[0]);
  EXPECT_TRUE(Menu().menuVehicles[0].unlocked);
  EXPECT_FALSE(Menu().menuVehicles[1].unlocked);
}

// A record from an older game with fewer cars and tracks: what it does not list stays locked.
TEST_F(CarMenuTest, ShortSavedArraysLeaveTheRestLocked) {
  SaveRecord([](SaveData& d) {
    // Two entries for six cars and three for sixteen tracks, so the loops below cover every index
    // past the end of the saved arrays.
    d.Player_Locked = {false, false};
    d.unlockedLevel = {true, true, true};
    d.Level = 1;
  });
  Open();
  const auto& cars = Menu().menuVehicles;
  ASSERT_GT(cars.size(), 2u);
  EXPECT_TRUE(cars[1].unlocked);
  for (size_t i = 2; i < cars.size(); ++i) EXPECT_FALSE(cars[i].unlocked) << i;
  const auto& tracks = Menu().menuTracks;
  // Level 1 by itself opens index 0 only, so index 2 being open comes from the saved array: either
  // source can open a track.
  EXPECT_TRUE(tracks[2].unlocked);
  for (size_t i = 3; i < tracks.size(); ++i) EXPECT_FALSE(tracks[i].unlocked) << i;
}

TEST_F(CarMenuTest, BackWalksTheScreensAndLeadsToTheMainMenuFromTheFirst) {
  Open();
  struct Step {
    const char* press;
    State after;
  };
  // Order matters, since each press starts from the screen the previous one left. Settings works
  // as a toggle: pressed a second time it returns to the screen it was opened from.
  for (Step s : {Step{"VehicleSelect", State::VehicleSelect}, Step{"Back", State::ModeSelect},
                 Step{"Back", State::VehicleSelect}, Step{"Settings", State::Settings},
                 Step{"Settings", State::VehicleSelect}, Step{"Customize", State::Customize},
                 Step{"Back", State::VehicleSelect}}) {
    Press(s.press);
    EXPECT_EQ(Menu().state, s.after) << s.press;
  }
  // Called directly because the loop ends in the garage rather than on the mode screen.
  Menu().OnClickModeBtn("Career");
  EXPECT_EQ(Menu().state, State::TrackSelect);
  Menu().Back();
  EXPECT_EQ(Menu().state, State::ModeSelect);

  // Puts the menu back on its first screen by hand; UpdateUI then brings the panels in line with
  // the state.
  Menu().state = State::Main;
  Menu().UpdateUI();
  engine().input().QueueKey(engine::KeyCode::Escape, true);
  Frames(10);
  EXPECT_FALSE(engine().quitRequested()) << "the back key never quits without asking";
  EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

TEST_F(CarMenuTest, ChoosingACarRemembersItAndOffersTheTracks) {
  Open();
  Press("VehicleSelect");
  Press("NextArrow");
  Press("NextArrow");
  // Two steps forward and one back, from 0 to 2 to 1, which exercises both arrows and ends on a
  // locked car.
  Press("PreviousArrow");
  EXPECT_EQ(Menu().vehicleIndex, 1);
  Press("unlockCar");  // owned for good: the choice must outlive a restart
  // unlockCar refreshes the screen about a tenth of a second later, and ChooseVehicle is not
  // offered until then.
  Seconds(0.12);
  Press("ChooseVehicle");
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicle"), 1);
  EXPECT_EQ(Menu().state, State::ModeSelect);
  // The offer comes with a short delay after the choice, so it is checked once before that time
  // and once after.
  EXPECT_FALSE(Shown("TrackOfferPanel"));
  Seconds(0.12);
  EXPECT_TRUE(Shown("TrackOfferPanel"));

  Press("Back");  // to the garage, then browse away and back out
  // From the chosen car 1 the first press reaches 0 and the second wraps to 5, the last of six.
  Press("PreviousArrow");
  Press("PreviousArrow");
  EXPECT_EQ(Menu().vehicleIndex, 5) << "wraps from the first car to the last";
  Press("Back");
  EXPECT_EQ(Menu().vehicleIndex, 1) << "back restores the chosen car";
  EXPECT_TRUE(Menu().menuVehicles[1].vehicle->activeSelf());
  EXPECT_FALSE(Menu().menuVehicles[5].vehicle->activeSelf());

  RestartGame();
  Open();
  EXPECT_EQ(Menu().vehicleIndex, 1);
}

TEST_F(CarMenuTest, EndlessLoadsAtOnceWithoutRefreshingTheScreen) {
  Open();
  AddScene("Endless");
  Press("VehicleSelect");
  Press("ChooseVehicle");
  int refreshes = 0;
  // Subscribed just before the press, so the refreshes made by the earlier steps are not counted.
  auto handle = MenuManager::CoinUpdate.Subscribe([&] { ++refreshes; });
  Press("OnClickModeBtn(Endless)");
  // CoinUpdate is static and outlives this test, while the handler writes to a local variable;
  // left subscribed, it would write to a dead one.
  MenuManager::CoinUpdate.Unsubscribe(handle);
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(GameManager::Instance().Mode, Mode::EndlessMode);
  EXPECT_EQ(Menu().UserSelectedMode, "Endless");
  // The state reads TrackSelect and not Loading, unlike after career's Play, although the loading
  // panel is up.
  EXPECT_EQ(Menu().state, State::TrackSelect);
  EXPECT_TRUE(Shown("LoadingPanel"));
  EXPECT_FALSE(Shown("ModeSelectionPanel"));
  Frames(10);
  EXPECT_EQ(engine().activeSceneName(), "Endless");
}

TEST_F(CarMenuTest, UnknownModeNamesLeaveTheModeAsItWas) {
  Open();
  // Differs from the default CareerMode, so falling back to the default would be noticed as well.
  GameManager::Instance().Mode = Mode::TournamentMode;
  Menu().OnClickModeBtn("Drag");
  EXPECT_EQ(GameManager::Instance().Mode, Mode::TournamentMode);
  EXPECT_EQ(Menu().UserSelectedMode, "Drag");
  // The panel follows GameManager's Mode, which did not change, and not UserSelectedMode, which
  // now holds the unknown name.
  EXPECT_TRUE(Shown("TournamentModePanel"));
}

TEST_F(CarMenuTest, UnlockButtonsOpenEverythingAndHideThemselves) {
  Open();
  Seconds(0.6);
  EXPECT_TRUE(Shown("CarOfferPanel")) << "the car offer comes half a second in";
  Press("unlockAllCars");
  for (const auto& car : Menu().menuVehicles) EXPECT_TRUE(car.unlocked);
  EXPECT_TRUE(SaveJson()["UnlockCars"]);
  EXPECT_EQ(SaveJson()["Player_Locked"], Json::parse("[false,false,false,false,false,false]"));
  // The panel is hidden by a delayed refresh, while the record is already written when the press
  // returns.
  Seconds(0.12);
  EXPECT_FALSE(Shown("CarOfferPanel"));

  Menu().unlockAllTracks(Menu().TrackOfferPanel.get());
  // Level is raised to the number of tracks, so the rule that level N opens the first N tracks
  // opens all 16.
  EXPECT_EQ(SaveJson()["Level"], 16);
  EXPECT_TRUE(SaveJson()["UnlockTracks"]);
  ASSERT_EQ(Menu().menuTracks.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(Menu().menuTracks[i].unlocked) << i;

  RestartGame();
  Open();
  Seconds(0.6);
  EXPECT_FALSE(Shown("CarOfferPanel"));
  // Fails only when the object found by this name is the menu's own button and is still active, so
  // another object with the same name may stay visible.
  EXPECT_FALSE(Object("unlockAllCars")->activeSelf() &&
               Object("unlockAllCars") == Menu().unlockAllCarBtn.get());
}

TEST_F(CarMenuTest, UnlockCarFreesTheCurrentCarAndRefreshesShortlyAfter) {
  Open();
  Press("VehicleSelect");
  Press("NextArrow");
  Press("unlockCar");
  // The record changes at once and the screen later, hence the same button is checked before and
  // after the wait.
  EXPECT_FALSE(SaveJson()["Player_Locked"][1]);
  EXPECT_FALSE(Shown("ChooseVehicle"));
  Seconds(0.12);
  EXPECT_TRUE(Shown("ChooseVehicle"));
}

TEST_F(CarMenuTest, GarageSettingsAreStoredUnderTheKitsKeys) {
  Open();
  Press("Settings");
  // Each press lowers the volume by one step of 0.1: from full volume, 1.0 goes to 0.9 and then
  // 0.8.
  Press("AdjustVolume(-1)");
  Press("AdjustVolume(-1)");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MasterVolume"), 0.8f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);
  EXPECT_EQ(TextOf("Volume"), "80%");
  Press("SetGraphicLevel(0)");
  EXPECT_EQ(PlayerPrefs::GetInt("GraphicLevel"), 0);
  EXPECT_EQ(engine::QualitySettings::level(), 0);  // the window draws less at once
  Press("ToggleAutoAcceleration");
  // Stored as a word and not as 0 or 1, so readers have to compare strings.
  EXPECT_EQ(PlayerPrefs::GetString("AutoAcceleration"), "False");
  Press("SetControlType(Tilt)");
  EXPECT_EQ(PlayerPrefs::GetString("MobileControlType"), "Tilt");
  // The press gives the field focus. The text gets a frame of its own, so that it is in the field
  // before Return ends the edit and stores it.
  Press("PlayerNameField");
  engine().input().QueueText("Zed");
  Frames(1);
  engine().input().QueueKey(engine::KeyCode::Return, true);
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Zed");

  RestartGame();
  Open();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f) << "the stored volume applies on entry";
  EXPECT_EQ(engine::QualitySettings::level(), 0);
  engine::QualitySettings::SetLevel(engine::QualitySettings::kLevels - 1);  // process-wide
}

TEST_F(CarMenuTest, CoinLabelsFollowEveryRefreshUntilDisabled) {
  Open();
  auto* assign = engine::FindObjectOfType<AssignCoins>();
  ASSERT_NE(assign, nullptr);
  CurrencyStore::Set(1234);
  // The labels change on the refresh that UpdateUI sets off.
  Menu().UpdateUI();
  EXPECT_EQ(TextOf("Coins"), "1234");
  for (auto& label : assign->AllCoinTxt) EXPECT_EQ(label->text, "1234");

  // A new label starts empty and joins the list just before the display is disabled, so a handler
  // still subscribed would show up as "99".
  engine::Text& extra = engine::GameObject::Create("Extra").AddComponent<engine::Text>();
  assign->AllCoinTxt.push_back(engine::Ref<engine::Text>(extra));
  assign->gameObject().SetActive(false);
  CurrencyStore::Set(99);
  Menu().UpdateUI();
  EXPECT_EQ(extra.text, "") << "a disabled display no longer follows";
}

}  // namespace

namespace {

TEST_F(CarMenuTest, LinksAndTheWayBackToTheMainMenu) {
  Open();
  Press("OnClickRateUsBtn");
  EXPECT_EQ(engine::Application::openedUrls().back(), Menu().rateUsUrl);
  Press("OnClickMoreGameBtn");
  EXPECT_EQ(engine::Application::openedUrls().back(), Menu().moreGamesUrl);
  // With equal addresses the two checks above could not tell which button opened which page.
  EXPECT_NE(Menu().rateUsUrl, Menu().moreGamesUrl);
  Press("LoadPrevScene");
  Frames(10);
  EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

}  // namespace
