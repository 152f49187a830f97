/*
 * Checks that the coin balance and the race settings live in PlayerPrefs and therefore outlast
 * RestartGame(). RaceSettings::Read must return what Store or StoreTournamentRace last wrote, and
 * the name checks must tell known race types and difficulties from others.
 */
#include <gtest/gtest.h>

#include "platform/settings.h"
#include "shell/currency_store.h"
#include "shell/race_settings.h"
#include "shell_fixture.h"

namespace {

class CurrencyStoreTest : public shell_testing::ShellTest {};

TEST_F(CurrencyStoreTest, BalanceLivesInTheStoredSettingAndPersists) {
  EXPECT_EQ(CurrencyStore::Get(), 0);
  CurrencyStore::Add(250);
  CurrencyStore::Deduct(100);
  // Read under its key and not through Get, which fixes where the balance is stored: 250 - 100 =
  // 150.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency"), 150);
  RestartGame();
  EXPECT_EQ(CurrencyStore::Get(), 150);
  CurrencyStore::Set(40);
  EXPECT_EQ(CurrencyStore::Get(), 40);
}

TEST_F(CurrencyStoreTest, DeductLeavesAnEmptyOrNegativeBalanceUnchanged) {
  CurrencyStore::Deduct(10);
  EXPECT_EQ(CurrencyStore::Get(), 0);
  CurrencyStore::Set(-5);
  // Set accepts a negative balance, but Deduct does not push it lower: -5 stays -5 and does not
  // become -15.
  CurrencyStore::Deduct(10);
  EXPECT_EQ(CurrencyStore::Get(), -5);
}

TEST_F(CurrencyStoreTest, RaceSettingsTravelThroughStoredSettings) {
  RaceSettings s;
  s.PlayerVehicle = "Coupe";
  s.RaceType = "Elimination";
  s.AiDifficulty = "Hard";
  s.Opponents = 5;
  s.Laps = 3;
  s.Store();
  RestartGame();
  RaceSettings r = RaceSettings::Read();
  EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerVehicle"), "Coupe");
  EXPECT_EQ(r.RaceType, "Elimination");
  EXPECT_EQ(r.AiDifficulty, "Hard");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Opponents"), 5);
  EXPECT_EQ(r.Laps, 3);

  RaceSettings::StoreTournamentRace();
  r = RaceSettings::Read();
  EXPECT_EQ(r.RaceType, "Circuit");
  EXPECT_EQ(r.Opponents, 1);
  EXPECT_EQ(r.Laps, 2);
  // A tournament race replaces the type, rivals and laps but keeps the player's car.
  EXPECT_EQ(r.PlayerVehicle, "Coupe");

  EXPECT_TRUE(RaceSettings::IsRaceType("LapKnockout"));
  // Names are matched with case, so "circuit" is not "Circuit".
  EXPECT_FALSE(RaceSettings::IsRaceType("circuit"));
  EXPECT_TRUE(RaceSettings::IsAiDifficulty("Custom"));
  EXPECT_FALSE(RaceSettings::IsAiDifficulty("Insane"));
}

}  // namespace
