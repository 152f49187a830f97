// The player car: lane commands, the forward push ceiling and reactions to traffic contacts.
#include <gtest/gtest.h>

#include "endless/gameplay_controller.h"
#include "endless/input_manager.h"
#include "endless/lane_manager.h"
#include "endless/player_control.h"
#include "endless/player_fx.h"
#include "endless/traffic_car.h"
#include "endless/traffic_pooling.h"
#include "platform/audio.h"
#include "platform/object_pool.h"
#include "platform/physics.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"
#include "support/world.h"

using namespace engine;
using EndlessMode::CollisionDirection;

namespace {

// Builds a small hand-made world around one player car and one traffic car, then checks how the
// player reacts to key input, traffic contacts and its speed ceiling. The constructor wires up the
// run, lanes, pool, input and effects, and runs one frame before any test body starts. Tests then
// queue keys or pass a hand-built collision straight to the player's handler, and read the outcome
// from the run's hit count, the lane indices, the traffic car and the audio log.
class PlayerControlTest : public testing_support::WorldTest {
 protected:
  PlayerControlTest() {
    // Both are process-wide, so they are cleared here and again in the destructor to keep one
    // test's state out of the next.
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    run = &GameObject::Create("Run").AddComponent<GameplayController>();
    GameObject& laneRoot = GameObject::Create("Lanes");
    lanes = &laneRoot.AddComponent<LaneManager>();
    GameObject& poolObject = GameObject::Create("Pool");
    auto& pool = poolObject.AddComponent<Zt_TrafficPooling>();
    for (int i = 0; i < 5; ++i) {
      GameObject& lane = GameObject::Create("Lane");
      lane.transform().SetPosition({i * 3.5f, 0, 0});
      // The lane manager and the pool get the same transforms in the same order, so an index means
      // the same place in both: index 2 is x = 2 * 3.5 = 7, where both cars stand.
      lanes->totalLanes.push_back(&lane.transform());
      pool.lines.push_back(&lane.transform());
    }
    GameObject::Create("Input").AddComponent<InputManager>();
    explosion = Prefab{"Boom", [](GameObject&) {}};
    ObjectPool::Create("Effects").Add(explosion, 1);

    GameObject& car = GameObject::Create("Car");
    car.tag = "Player";
    car.transform().SetPosition({7, 0, 0});
    body = &car.AddComponent<Rigidbody>();
    // The fixture builds no road, so gravity would pull the car down during the longer tests.
    body->useGravity = false;
    car.AddComponent<BoxCollider>();
    auto& fx = car.AddComponent<PlayerFx>();
    fx.trafficHitExplosionEffect = explosion;
    player = &car.AddComponent<PlayerControl>();
    player->hitSfx = {MakeClip("smash", "", 1)};
    player->boosterHitSfx = MakeClip("crash", "", 1);
    player->skidSound = MakeClip("skid", "", 1);

    GameObject& other = GameObject::Create("Traffic");
    other.tag = "Traffic";
    other.transform().SetPosition({7, 0, 6});
    other.AddComponent<Rigidbody>();
    other.AddComponent<BoxCollider>();
    traffic = &other.AddComponent<Zt_TrafficCar>();
    Frames(1);
    // Set after the frame, so that nothing run during that frame can replace it.
    traffic->currentLine = 2;
  }
  ~PlayerControlTest() override {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
  }
  // Only the normal varies between tests; its direction decides what kind of hit the player sees.
  Collision Contact(Vector3 normal) {
    Collision c;
    c.collider = traffic->bodyCollider.get();
    c.gameObject = &traffic->gameObject();
    c.rigidbody = traffic->rigid.get();
    c.transform = &traffic->transform();
    c.contacts.push_back({{7, 0.5f, 3}, normal, nullptr, c.collider});
    return c;
  }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const AudioPlay& p : AudioListener::plays()) n += p.clip == clip;
    return n;
  }

  GameplayController* run;
  LaneManager* lanes;
  PlayerControl* player;
  Rigidbody* body;
  Zt_TrafficCar* traffic;
  Prefab explosion;
};

TEST_F(PlayerControlTest, EdgeLaneCommandPlaysNoSkidAndStays) {
  lanes->currentLane = 0;
  engine().input().QueueKey(KeyCode::LeftArrow, true);
  Frames(1);
  EXPECT_EQ(lanes->currentLane, 0);
  // The command is recorded even at the edge; the skid sound goes with an actual change of lane.
  EXPECT_EQ(player->laneSwitching, LaneSwitching::LEFT);
  EXPECT_EQ(Plays("skid"), 0);
  engine().input().QueueKey(KeyCode::LeftArrow, false);
  engine().input().QueueKey(KeyCode::RightArrow, true);
  Frames(1);
  EXPECT_EQ(lanes->currentLane, 1);
  EXPECT_EQ(Plays("skid"), 1);
}

TEST_F(PlayerControlTest, ContactsTooCloseTogetherCountTwiceButPushOnce) {
  lanes->currentLane = 4;
  player->currentSpeed = 90;
  player->OnCollisionEnter(Contact({0, 0, -1}));  // ran into the traffic car's rear
  EXPECT_EQ(run->allowedHits, 2);
  EXPECT_EQ(lanes->currentLane, 3);  // from the rightmost lane always to the left
  EXPECT_FLOAT_EQ(player->currentSpeed, 30);
  EXPECT_FLOAT_EQ(traffic->sideAcc, 20);  // the traffic car took the rear hit
  EXPECT_EQ(Plays("crash"), 1);
  EXPECT_EQ(engine().input().vibrations(), 1);
  // A marker value: a second push would overwrite it, as the first one set 20.
  traffic->sideAcc = 180;
  Seconds(0.1);
  player->OnCollisionEnter(Contact({0, 0, -1}));
  EXPECT_EQ(run->allowedHits, 1);
  EXPECT_EQ(lanes->currentLane, 3);
  EXPECT_FLOAT_EQ(traffic->sideAcc, 180);
  // This contact comes 0.2 s after the second and 0.3 s after the first, late enough to be acted
  // on again.
  Seconds(0.2);
  player->OnCollisionEnter(Contact({1, 0, 0}));  // a side contact: the car keeps its lane
  EXPECT_EQ(run->allowedHits, 0);
  EXPECT_EQ(lanes->currentLane, 3);
  EXPECT_EQ(traffic->currentLine, 1);  // told RIGHT: it moves one lane towards index 0
  EXPECT_EQ(traffic->changingLines, Zt_TrafficCar::ChangingLines::Left);
}

// With a booster running, the clip comes from hitSfx; the unboosted hit in the test above plays
// boosterHitSfx.
TEST_F(PlayerControlTest, BoosterContactSmashesWithoutCostingAHit) {
  run->AddBoosterLifeTime(5);
  player->OnCollisionEnter(Contact({0, 0, 1}));
  EXPECT_EQ(run->allowedHits, 3);
  EXPECT_TRUE(traffic->destroyed);
  EXPECT_EQ(Plays("smash"), 1);
  EXPECT_EQ(Plays("crash"), 0);
  EXPECT_EQ(ObjectPool::Get("Effects").settings()->CountSpawned("Boom"), 1);
}

TEST_F(PlayerControlTest, FrontContactsAndEndedRunsLeaveEverythingAlone) {
  // A z of just 0.01 outweighs the larger sideways 0.5, so this is no side contact and the traffic
  // car keeps its lane.
  player->OnCollisionEnter(Contact({0.5f, 0, 0.01f}));  // FRONT: counts, no push
  EXPECT_EQ(run->allowedHits, 2);
  EXPECT_EQ(lanes->currentLane, 2);
  EXPECT_EQ(traffic->currentLine, 2);
  run->currentGameState = GameState::END;
  player->OnCollisionEnter(Contact({0, 0, -1}));
  EXPECT_EQ(run->allowedHits, 2);
}

TEST_F(PlayerControlTest, ForwardPushStopsAtTheTopSpeed) {
  player->topSpeed = player->initialTopSpeed = 72;  // 20 m/s
  player->acceleration = 500;
  Seconds(3);
  EXPECT_GT(player->currentSpeed, 72);  // the speed value overshoots and hunts around the ceiling
  // The margin is 72 * 0.02 = 1.44, so the limit is about 21.45 m/s. The lower bound below shows
  // that the car really got up to the ceiling.
  EXPECT_LT(body->velocity().z, 20 + 72 * 0.02f + 0.01f);
  EXPECT_GT(body->velocity().z, 19);
}

}  // namespace
