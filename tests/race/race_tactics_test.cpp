// How the driven cars race among the others: the orders for a table of situations; whole
// races where quicker opponents starting behind slower cars get past them all without a
// reset; a car spun round or driven the wrong way put back facing along the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/racing/race_tactics.h"
#include "kits/vehicle/path_driver.h"
#include "kits/vehicle/vehicle_recovery.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "race/race_kit_fixture.h"
#include "race/race_scene_fixture.h"

namespace {

using racing::PlanTactics;
using racing::TacticsCar;
using racing::TacticsOrder;

TacticsCar Car(float along, float lateral, float speed, bool driven = false) {
  TacticsCar c;
  c.along = along;
  c.lateral = lateral;
  c.speed = speed;
  c.driven = driven;
  return c;
}

TEST(RaceTacticsTest, OrdersForTheCarBehind) {
  struct Case {
    const char* what;
    std::vector<TacticsCar> cars;  // the first is the one asked about
    float offset;                  // its target, m right of the line
    float cap;                     // its speed cap, or none (1e9)
  };
  constexpr float kNone = 1e9f;
  auto me = [](float bend = 0, float left = 1e9f, float right = 1e9f, float offset = 0) {
    TacticsCar c = Car(100, 0, 30, true);
    c.bend = bend;
    c.roomLeft = left;
    c.roomRight = right;
    c.offset = offset;
    return c;
  };
  // Keeping 6 m and 0.3 s of 30 m/s: 15 m behind; closer, slower than the car ahead.
  const Case cases[] = {
      {"a slower car ahead: pass away from it, keep the gap until beside",
       {me(), Car(115, 0.5f, 20)},
       0.5f - 2.9f,
       20},
      {"closer than the gap: back off below its speed",
       {me(), Car(110, 0.5f, 20)},
       -2.4f,
       20 - 5 * 0.6f},
      {"in a right-hand bend the pass goes round the outside, the left",
       {me(0.02f), Car(115, -0.5f, 20)},
       -3.4f,
       20},
      {"in a left-hand bend, the right", {me(-0.02f), Car(115, 0.5f, 20)}, 3.4f, 20},
      {"a pass under way keeps its side through a bend",
       {me(-0.02f, 1e9f, 1e9f, -2.0f), Car(115, 0.5f, 20)},
       -2.4f,
       20},
      {"a faster car ahead is no one to pass", {me(), Car(125, 0, 35)}, 0, kNone},
      {"a car well to the side is not in the way", {me(), Car(115, 3, 20)}, 0, kNone},
      {"too far ahead to matter yet", {me(), Car(160, 0, 20)}, 0, kNone},
      {"a car behind is not its business", {me(), Car(90, 0, 20)}, 0, kNone},
      {"ahead over the start of the loop", {Car(995, 0, 30, true), Car(10, 0.5f, 20)}, -2.4f, 20},
      {"no room either side: it waits behind", {me(0, 2, 2), Car(115, 0, 20)}, 0, 20},
      {"little room on the left: it passes on the right",
       {me(0, 3, 1e9f), Car(115, 0, 20)},
       2.9f,
       20},
      {"its passing lane taken: the other side",
       {me(), Car(115, 0.5f, 20), Car(101, -2.6f, 30)},
       0.5f + 2.9f,
       20},
      {"both lanes taken: it follows",
       {me(), Car(115, 0, 20), Car(101, -2.9f, 30), Car(103, 2.9f, 30)},
       0,
       20},
      // A car alongside, a nose ahead in its lane: it gives room and eases off.
      {"a car alongside gets room", {me(), Car(102, 1, 30)}, 1 - 2.9f, 30 - 13 * 0.6f},
      {"a car alongside at the road's edge: room only as far as the road goes",
       {me(0, 1.9f, 1e9f), Car(101, 0.5f, 30)},
       -0.3f,
       30 - 14 * 0.6f},
      {"a car out of the race is not there",
       {me(),
        [] {
          TacticsCar c = Car(115, 0, 20);
          c.onTrack = false;
          return c;
        }()},
       0,
       kNone},
  };
  for (const Case& c : cases) {
    std::vector<TacticsOrder> orders = PlanTactics(c.cars, 1000);
    ASSERT_EQ(orders.size(), c.cars.size());
    EXPECT_NEAR(orders[0].targetOffset, c.offset, 1e-3f) << c.what;
    EXPECT_NEAR(orders[0].speedCap, c.cap, 1e-3f) << c.what;
    // The cars not driven get no orders.
    for (size_t k = 1; k < orders.size(); ++k) {
      EXPECT_EQ(orders[k].targetOffset, 0) << c.what;
      EXPECT_EQ(orders[k].speedCap, kNone) << c.what;
    }
  }
}

using race_test::RaceSceneTest;

// On every circuit: the player's car (on autopilot, held back) and an Easy opponent ahead on
// the grid, a Medium and a Hard one behind them.
TEST_F(RaceSceneTest, QuickerOpponentsGetPastSlowerCarsWithoutAReset) {
  for (int track = 1; track <= 4; ++track) {
    RestartGame();
    engine::PlayerPrefs::SetInt("Opponents", 3);
    engine::PlayerPrefs::SetInt("Laps", 3);
    StartScene("Track0" + std::to_string(track), true);
    const float paces[] = {0, 0, 0.5f, 1};
    for (int i = 0; i < 4; ++i) {
      racing::Racer& r = Race()->racers()[i];
      r.skill = racing::DriverSkill::ForPace(paces[i]);
      if (i == 0) r.skill.throttle = 0.7f;
      r.skill.ApplyTo(*r.driver, r.controller->tuning.topSpeed);
    }
    auto over = [this] {
      for (int i = 0; i < 4; ++i)
        if (Race()->stats(i).running()) return false;
      return true;
    };
    while (!over() && Race()->raceTime() < 600) Steps(1);
    const std::string where = "track " + std::to_string(track);
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(Race()->stats(i).finished) << where << ", racer " << i;
      EXPECT_EQ(Race()->stats(i).resets, 0) << where << ", racer " << i;
    }
    // From the back of the grid, the Hard one first and the Medium one second.
    EXPECT_EQ(Race()->stats(3).position, 1) << where;
    EXPECT_EQ(Race()->stats(2).position, 2) << where;
  }
}

TEST_F(RaceSceneTest, ASpunCarIsPutBackFacingAlongTheLine) {
  engine::PlayerPrefs::SetInt("Opponents", 1);
  StartScene("Track01");
  Seconds(25);
  engine::GameObject& car = *Race()->racers()[1].car;
  const vehicle::RacingLine& line = Race()->racingLine();
  float along = line.Project(car.transform().position()).distance;
  // Stopped, facing back down the road.
  car.transform().SetRotation(engine::Quaternion::LookRotation(-line.DirectionAt(along)));
  car.GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vector3::zero());
  car.GetComponent<engine::Rigidbody>()->SetAngularVelocity(engine::Vector3::zero());
  int steps = 0;
  while (Race()->stats(1).resets == 0 && steps++ < 500) Steps(1);
  ASSERT_EQ(Race()->stats(1).resets, 1);
  EXPECT_NEAR(steps * 0.02f, Race()->wrongWayDelay, 0.5f);
  float now = line.Project(car.transform().position()).distance;
  EXPECT_GT(engine::Vector3::Dot(car.transform().forward(), line.DirectionAt(now)), 0.95f);
  // And it races on.
  Seconds(20);
  EXPECT_GT(line.Wrap(Race()->stats(1).lineDistance - now), 150);
  EXPECT_EQ(Race()->stats(1).resets, 1);
}

using race_kit_test::RaceKitTest;

TEST_F(RaceKitTest, TheWrongWayIsWarnedOfAndThenPutRight) {
  Build(racing::RaceType::Circuit, 1, 3, [](racing::RaceManager& r) {
    r.wrongWayDelay = 2;
    r.playerWrongWayDelay = 4;
  });
  engine::GameObject& label = engine::GameObject::Create("Message");
  auto& message = label.AddComponent<engine::Text>();
  engine::FindObjectOfType<racing::RaceDisplay>()->message = &message;
  cars_[0].speed = cars_[1].speed = 20;
  ToGo();
  Seconds(10);
  // Both turn round and drive back.
  cars_[0].speed = cars_[1].speed = -10;
  cars_[0].yaw = cars_[1].yaw = 180;
  std::vector<float> resetAt(2, -1);
  std::vector<std::string> words;
  while (Race()->raceTime() < 20) {
    Step();
    if (words.empty() || words.back() != message.text) words.push_back(message.text);
    for (int i = 0; i < 2; ++i)
      if (resetAt[i] < 0 && Stats(i).resets > 0) {
        resetAt[i] = Race()->raceTime();
        // The car is on the line again; the script carries it on forwards.
        cars_[i].speed = 20;
        cars_[i].yaw = 0;
        vehicle::RacingLine::Projection p =
            Race()->racingLine().Project(CarOf(i).transform().position());
        EXPECT_LT(std::fabs(p.lateral), 0.5f);
        EXPECT_GT(engine::Vector3::Dot(CarOf(i).transform().forward(),
                                       Race()->racingLine().DirectionAt(p.distance)),
                  0.95f);
        cars_[i].at = p.distance;
        cars_[i].lateral = 0;
      }
  }
  EXPECT_NEAR(resetAt[1], 12, 0.1f) << "the opponent after 2 s";
  EXPECT_NEAR(resetAt[0], 14, 0.1f) << "the player after 4 s";
  EXPECT_NE(std::find(words.begin(), words.end(), "WRONG WAY"), words.end());
  EXPECT_EQ(message.text, "") << "no warning once the right way round";
}

}  // namespace
