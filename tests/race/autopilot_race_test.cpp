// The race driven by the autopilot through the player's own controls: whole laps on the
// first circuit with no reset, the same race again from the same seed, a finished car
// brought to a stop, a flipped car put back on the racing line, and the done-when run of the
// game itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "kits/vehicle/path_driver.h"
#include "kits/vehicle/player_car_input.h"
#include "kits/vehicle/vehicle_recovery.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "race/race_scene_fixture.h"

namespace {

using namespace engine;
using race_test::RaceSceneTest;
using racing::RaceState;

TEST_F(RaceSceneTest, TheAutopilotDrivesWholeLapsWithNoReset) {
  StartScene("GamePlay", true);
  auto* driver = Car().GetComponent<vehicle::PathDriver>();
  ASSERT_TRUE(driver) << "the autopilot drives the player's car";
  EXPECT_FALSE(Car().GetComponent<vehicle::PlayerCarInput>()->enabled())
      << "the player's hands are off the controls";
  Seconds(300);
  const racing::RacerStats& s = Race()->playerStats();
  EXPECT_GE(s.lapsDone, 3);
  EXPECT_EQ(s.resets, 0);
  ASSERT_EQ(s.lapTimes.size(), static_cast<size_t>(s.lapsDone));
  const float loop = Race()->racingLine().length();
  for (float lap : s.lapTimes) {
    // Faster than 40 km/h on average, slower than 250.
    EXPECT_GT(lap, loop / (250 / 3.6f));
    EXPECT_LT(lap, loop / (40 / 3.6f));
  }
  // The distance driven is about the laps' racing line (the grid, the stop after the line).
  EXPECT_NEAR(s.distanceDriven, 3 * loop, 0.1f * loop);
  Json j = RaceSummary();
  EXPECT_EQ(j["track"], 1);
  EXPECT_EQ(j["car"], "Falcon");
  EXPECT_EQ(j["lapsDone"], s.lapsDone);
  EXPECT_EQ(j["lapTimes"].size(), s.lapTimes.size());
  EXPECT_EQ(j["resets"], 0);
}

TEST_F(RaceSceneTest, TheSameSeedGivesTheSameRace) {
  Json first;
  for (int run = 0; run < 2; ++run) {
    Restart(7);
    ResetProcess();
    PlayerPrefs::DeleteAll();  // the first run's best lap would make the second's no record
    StartScene("GamePlay", true);
    Seconds(120);
    Json j = RaceSummary();
    ASSERT_GE(j["lapsDone"].get<int>(), 1);
    if (run == 0)
      first = j;
    else
      EXPECT_EQ(j, first);
  }
}

TEST_F(RaceSceneTest, AFinishedCarIsBroughtToAStop) {
  PlayerPrefs::SetInt("Laps", 1);
  StartScene("GamePlay", true);
  while (!Race()->playerStats().finished && engine().time().time < 200) Steps(1);
  ASSERT_TRUE(Race()->playerStats().finished);
  EXPECT_EQ(Race()->state(), RaceState::Complete);
  Seconds(15);
  EXPECT_LT(Car().GetComponent<Rigidbody>()->velocity().magnitude(), 0.5f);
  EXPECT_EQ(Race()->playerStats().resets, 0);
  EXPECT_EQ(Race()->playerStats().lapsDone, 1) << "no more laps once finished";
}

TEST_F(RaceSceneTest, AFlippedCarIsPutBackOnTheRacingLineBehindWhereItLay) {
  StartScene("GamePlay", true);
  Seconds(30);
  const vehicle::RacingLine& line = Race()->racingLine();
  float along = line.Project(Car().transform().position()).distance;
  // On its roof, 4 m to the right of the line.
  Vector3 dir = line.DirectionAt(along);
  Vector3 right{dir.z, 0, -dir.x};
  Vector3 lying = line.PointAt(along) + right * 4 + Vector3{0, 1.5f, 0};
  Car().transform().SetPositionAndRotation(
      lying, Quaternion::LookRotation(dir) * Quaternion::Euler(0, 0, 180));
  Car().GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
  Car().GetComponent<Rigidbody>()->SetAngularVelocity(Vector3::zero());
  auto* recovery = Car().GetComponent<vehicle::VehicleRecovery>();
  Steps(5);
  float driven = Race()->playerStats().distanceDriven;
  int steps = 0;
  while (recovery->resets() == 0 && steps++ < 400) Steps(1);
  ASSERT_EQ(recovery->resets(), 1);
  EXPECT_EQ(Race()->playerStats().resets, 1);
  EXPECT_LT(Race()->playerStats().distanceDriven - driven, 1.0f) << "the move back is no driving";
  vehicle::RacingLine::Projection p = line.Project(Car().transform().position());
  EXPECT_LT(std::fabs(p.lateral), 0.5f) << "on the line";
  float back = line.Wrap(along - p.distance + 50) - 50;
  EXPECT_GE(back, -0.5f) << "never ahead of where it lay";
  EXPECT_LT(back, 8.0f) << "the node behind it";
  EXPECT_GT(Vector3::Dot(Car().transform().up(), Vector3::up()), 0.99f);
  EXPECT_GT(Vector3::Dot(Car().transform().forward(), line.DirectionAt(p.distance)), 0.95f);
  // And the lap still counts: the reset skipped no checkpoint.
  while (Race()->playerStats().lapsDone == 0 && engine().time().time < 200) Steps(1);
  EXPECT_EQ(Race()->playerStats().lapsDone, 1);
}

// The headless run of the game itself, twice: three laps, and the same summary each time.
TEST(AutopilotRunTest, HeadlessGamePlayDrivesThreeLapsTheSameEachTime) {
  testing_support::TempDir dir;
  Json summaries[2];
  for (int run = 0; run < 2; ++run) {
    std::filesystem::path data = dir.path() / ("D" + std::to_string(run));
    std::filesystem::path out = dir.path() / ("summary" + std::to_string(run) + ".json");
    std::string cmd =
        std::string(RACER_BINARY) +
        " --headless --scene GamePlay --autopilot --seconds 300 --seed 1 --data-dir " +
        data.string() + " --summary " + out.string() + " > " + (dir.path() / "out.txt").string() +
        " 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0)
        << Storage::ReadFile((dir.path() / "out.txt").string()).value_or("");
    summaries[run] = Json::parse(Storage::ReadFile(out.string()).value_or("{}"));
    summaries[run].erase("wallSeconds");
    summaries[run]["window"] = nullptr;
  }
  const Json& race = summaries[0]["race"];
  EXPECT_GE(race["lapsDone"].get<int>(), 3) << race.dump();
  EXPECT_EQ(race["lapTimes"].size(), race["lapsDone"].get<size_t>());
  EXPECT_EQ(race["resets"], 0);
  EXPECT_EQ(summaries[0]["errors"], 0);
  EXPECT_EQ(summaries[0], summaries[1]);
}

}  // namespace
