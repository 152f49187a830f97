// Pickups and checkpoints.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "endless/checkpoint.h"
#include "endless/gameplay_controller.h"
#include "endless/pickups.h"
#include "endless/player_control.h"
#include "platform/physics.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"
#include "support/world.h"

using namespace engine;

namespace {

// Each test gets a run, a car tagged "Player" at the origin and an empty patch at z = 100 that
// serves as parent for pickups. Most tests call OnTriggerEnter themselves with the car's collider,
// so a result depends on the pickup's own code and not on the physics bringing the two together.
class PickupsTest : public testing_support::WorldTest {
 protected:
  PickupsTest() {
    // Both are process-wide, so they are cleared before any component can read them, and again in
    // the destructor so that nothing reaches the next test.
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    run = &GameObject::Create("Run").AddComponent<GameplayController>();
    GameObject& car = GameObject::Create("Car");
    car.tag = "Player";
    auto& body = car.AddComponent<Rigidbody>();
    // The fixture builds no ground; with gravity on, the car would fall and the distances the
    // magnet tests rely on would change.
    body.useGravity = false;
    playerCollider = &car.AddComponent<BoxCollider>();
    player = &car.AddComponent<PlayerControl>();
    patch = &GameObject::Create("Patch");
    patch->transform().SetPosition({0, 0, 100});
    Frames(1);
  }
  ~PickupsTest() override {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
  }
  // `localPos` is relative to the patch: {1, 0, 0} lies at world (1, 0, 100). By default a pickup
  // is 100 m from the car, out of the magnet's reach until a test moves the car.
  Pickups& Make(PickupType type, float value, Vector3 localPos = {0, 0, 0}, bool magnet = false) {
    GameObject& go = GameObject::Create("Pickup");
    go.transform().SetParent(&patch->transform(), false);
    go.transform().SetLocalPosition(localPos);
    auto& box = go.AddComponent<BoxCollider>();
    box.isTrigger = true;
    auto& p = go.AddComponent<Pickups>();
    p.pickupType = type;
    p.pickupValue = value;
    p.attractableWithMagnet = magnet;
    return p;
  }

  GameplayController* run;
  PlayerControl* player;
  BoxCollider* playerCollider;
  GameObject* patch;
};

TEST_F(PickupsTest, CoinsPayTheirWholeValueToRunAndRecord) {
  int recordBefore = SaveData::Instance->Coins;
  // The fraction tells truncation from rounding: 5.9 must pay 5, not 6.
  Pickups& coin = Make(PickupType::Coin, 5.9f);
  coin.OnTriggerEnter(*playerCollider);
  EXPECT_EQ(run->collectedCoins, 5);
  EXPECT_EQ(SaveData::Instance->Coins, recordBefore + 5);
  EXPECT_TRUE(coin.consumed);
  EXPECT_FALSE(coin.GetComponent<BoxCollider>()->enabled());  // hidden: cannot be taken twice
}

TEST_F(PickupsTest, OnlyThePlayerTakesPickups) {
  GameObject& other = GameObject::Create("Traffic");
  other.tag = "Traffic";
  auto& box = other.AddComponent<BoxCollider>();
  Pickups& coin = Make(PickupType::Coin, 1);
  coin.OnTriggerEnter(box);
  EXPECT_FALSE(coin.consumed);
  EXPECT_EQ(run->collectedCoins, 0);
}

// The bolts are counted, not their values summed. With 2, 2 and 7, the count goes 1, 2 and back to
// 0, and the booster lasts 7 s, the value of the bolt that completes the set, not 11.
TEST_F(PickupsTest, ThirdBoltGrantsItsValueAsBooster) {
  Make(PickupType::BOLT, 2).OnTriggerEnter(*playerCollider);
  Make(PickupType::BOLT, 2).OnTriggerEnter(*playerCollider);
  EXPECT_EQ(run->boltsCollected, 2);
  EXPECT_FALSE(run->IsBoosterActive());
  Make(PickupType::BOLT, 7).OnTriggerEnter(*playerCollider);
  EXPECT_EQ(run->boltsCollected, 0);
  EXPECT_FLOAT_EQ(run->boosterLifeTime, 7);
  EXPECT_EQ(run->figures().boostersGranted, 1);
}

TEST_F(PickupsTest, MagnetAndHealthGoToTheRun) {
  Make(PickupType::MAGNET, 10).OnTriggerEnter(*playerCollider);
  EXPECT_FLOAT_EQ(run->magnetLifeTime, 10);
  // Starting from a known 1 makes the expected 2 independent of the allowance a run begins with.
  run->allowedHits = 1;
  Make(PickupType::Health, 1).OnTriggerEnter(*playerCollider);
  EXPECT_EQ(run->allowedHits, 2);
}

TEST_F(PickupsTest, MagnetPullStartsWithinTheRadiusOnly) {
  run->AddMagnetLifeTime(10);
  player->transform().SetPosition({0, 0, 100});
  // The two coins bracket a reach of 5 m. This one stays within it while the car is less than
  // about 0.99 m further along z (4.9² + 0.99² is just under 25); the other is 5.1 m to the side,
  // so driving forward cannot bring it in.
  Pickups& near = Make(PickupType::Coin, 1, {4.9f, 0, 0}, true);
  Pickups& far = Make(PickupType::Coin, 1, {-5.1f, 0, 0}, true);
  Pickups& plain = Make(PickupType::Coin, 1, {0, 0, 1}, false);
  Frames(2);
  EXPECT_TRUE(near.isMoving);
  // Once pulled, the pickup is detached, so the patch's own movement no longer carries it.
  EXPECT_EQ(near.transform().parent(), nullptr);
  EXPECT_FALSE(far.isMoving);
  EXPECT_FALSE(plain.isMoving);
}

// Pickups leave the frame's Update walk while no magnet is on; however the magnet comes on,
// a pickup within reach starts its pull on that very frame.
TEST_F(PickupsTest, AMagnetTurnedOnAnyWayStartsThePullOnThatFrame) {
  struct Granter : Behaviour {
    std::function<void()> onUpdate;
    void Update() override {
      if (onUpdate) onUpdate();
    }
  };
  struct Case {
    const char* name;
    bool duringUpdate;  // by a behaviour whose Update runs before the pickup's
    // The first case writes the field directly, so waking the pickups cannot depend on
    // AddMagnetLifeTime being called.
    std::function<void(GameplayController&)> turnOn;
  };
  const Case cases[] = {
      {"its time set between frames", false, [](GameplayController& c) { c.magnetLifeTime = 10; }},
      {"granted in the Update walk", true, [](GameplayController& c) { c.AddMagnetLifeTime(10); }},
      {"granted between frames", false, [](GameplayController& c) { c.AddMagnetLifeTime(10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created ahead of the coin, because the second case needs this Update to come before the
    // pickup's in the same frame.
    Granter& granter = GameObject::Create("Granter").AddComponent<Granter>();
    Pickups& coin = Make(PickupType::Coin, 1, {4, 0, 0}, true);
    // The coin has to pass through frames without a magnet first, or the case would not show that
    // an idle pickup is woken.
    Frames(2);
    ASSERT_FALSE(coin.isMoving);
    // Within the pull's reach, clear of the coin's box (the car drives on meanwhile).
    player->transform().SetPosition({0, 0, 100});
    if (c.duringUpdate)
      granter.onUpdate = [&] {
        c.turnOn(*run);
        granter.onUpdate = nullptr;
      };
    else
      c.turnOn(*run);
    Frames(1);
    EXPECT_TRUE(coin.isMoving);
    // Off again, for the next case.
    run->magnetLifeTime = 0;
    Frames(1);
    // Destroyed immediately, so that neither the moving coin nor the old granter takes part in the
    // next case's frames.
    engine().DestroyImmediate(&coin.gameObject());
    engine().DestroyImmediate(&granter.gameObject());
  }
}

TEST_F(PickupsTest, PulledPickupBehindTheCarCatchesUpAndRespawnsInPlace) {
  run->AddMagnetLifeTime(10);
  // The coin is at (1, 0, 100), so it starts 4 m behind the car and about 4.1 m away: within
  // reach, yet having to chase a fast car.
  player->transform().SetPosition({0, 0, 104});
  player->currentSpeed = 100;
  Pickups& coin = Make(PickupType::Coin, 1, {1, 0, 0}, true);
  coin.respawn = true;
  coin.respawnAfter = 2;
  Frames(2);
  ASSERT_TRUE(coin.isMoving);
  int frames = 0;
  // The loop also stops if the coin is taken on the way, which clears isMoving; the limit of 20
  // turns a coin that never arrives into a failure instead of a hang.
  while (coin.isMoving &&
         Vector3::Distance(coin.transform().position(), player->transform().position()) > 0.1f &&
         frames < 20) {
    Frames(1);
    ++frames;
  }
  EXPECT_LT(frames, 8);  // tenfold faster on every frame it lags behind
  coin.OnTriggerEnter(*playerCollider);
  EXPECT_FALSE(coin.isMoving);
  run->magnetLifeTime = 0;  // else the car, still near, pulls it again at once
  // Just past the 2 s of respawnAfter. The coin must return to its place under the patch, not to
  // the spot where it was taken.
  Seconds(2.1);
  EXPECT_FALSE(coin.consumed);
  EXPECT_EQ(coin.transform().parent(), &patch->transform());
  EXPECT_EQ(coin.transform().localPosition(), Vector3(1, 0, 0));
  EXPECT_TRUE(coin.GetComponent<BoxCollider>()->enabled());
}

// The pull grows on every frame the coin lags behind, paused frames too: a long pause
// makes no step and leaves the coin where it was (not at infinity or NaN), and once the game
// goes on the coin still flies home.
TEST_F(PickupsTest, APullThatLagsBehindThroughALongPauseStaysFiniteAndStillCatchesUp) {
  run->AddMagnetLifeTime(1e6f);
  player->transform().SetPosition({0, 0, 104});
  player->currentSpeed = 100;
  Pickups& coin = Make(PickupType::Coin, 1, {1, 0, 0}, true);
  const Vector3 start = coin.transform().position();
  engine().time().timeScale = 0;  // paused before the pull makes its first step
  // At ten times per frame, an unchecked pull would pass float's maximum of about 3.4e38 after
  // some forty frames, and infinity times a zero time step is NaN; 600 frames go far beyond that.
  Frames(600);
  ASSERT_TRUE(coin.isMoving);
  Vector3 p = coin.transform().position();
  ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
      << p.x << " " << p.y << " " << p.z;
  EXPECT_EQ(p, start) << "no step in a paused frame";
  engine().time().timeScale = 1;
  int frames = 0;
  while (Vector3::Distance(coin.transform().position(), player->transform().position()) > 0.1f &&
         frames < 20) {
    Frames(1);
    ++frames;
  }
  EXPECT_LT(frames, 8);
}

TEST_F(PickupsTest, TheRecordsCoinCountStopsAtTheLimit) {
  // Two below the limit, a coin worth 5 would overflow the int if it were simply added.
  SaveData::Instance->Coins = std::numeric_limits<int>::max() - 2;
  Make(PickupType::Coin, 5).OnTriggerEnter(*playerCollider);
  EXPECT_EQ(SaveData::Instance->Coins, std::numeric_limits<int>::max());
}

TEST_F(PickupsTest, CheckpointAddsTimeAsksForTheNextAndGoesAway) {
  int raised = 0;
  // The event is static and the handler refers to a local, so it must be unsubscribed before the
  // test returns. The checks in between are EXPECTs, since a failing ASSERT would return early and
  // skip that.
  EventHandle h = Checkpoint::OnCheckpointPicked.Subscribe([&] { ++raised; });
  GameObject& gate = GameObject::Create("Gate");
  auto& checkpoint = gate.AddComponent<Checkpoint>();
  Ref<GameObject> alive(&gate);
  run->gameplayTimeInSeconds = 0.5f;
  checkpoint.OnTriggerEnter(*playerCollider);
  EXPECT_FLOAT_EQ(run->gameplayTimeInSeconds, 10.5f);
  EXPECT_FLOAT_EQ(run->totalGameplayTime, 10.5f);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(run->figures().checkpointsTaken, 1);  // the run placed the next gate
  // Together with the 0.3 s below, this brackets the removal between 2.9 and 3.2 s after the first
  // touch; the second touch must not put it off.
  Seconds(2.9);
  EXPECT_TRUE(alive);
  checkpoint.OnTriggerEnter(*playerCollider);  // not disarmed meanwhile
  EXPECT_EQ(raised, 2);
  Seconds(0.3);
  EXPECT_FALSE(alive);
  Checkpoint::OnCheckpointPicked.Unsubscribe(h);
}

// Once the run is over the car rolls on through the road's rows and gates: nothing it meets
// counts any more.
TEST_F(PickupsTest, NothingIsTakenAfterTheRunEnds) {
  int raised = 0;
  EventHandle h = Checkpoint::OnCheckpointPicked.Subscribe([&] { ++raised; });
  // Only the state is set, without playing a run to its end, so any change in the figures below
  // could come only from the pickups or the gate.
  run->currentGameState = GameState::END;
  int recordBefore = SaveData::Instance->Coins;
  float timeBefore = run->gameplayTimeInSeconds;
  Pickups& coin = Make(PickupType::Coin, 5);
  coin.OnTriggerEnter(*playerCollider);
  Make(PickupType::MAGNET, 10).OnTriggerEnter(*playerCollider);
  GameObject& gate = GameObject::Create("Gate");
  gate.AddComponent<Checkpoint>().OnTriggerEnter(*playerCollider);
  EXPECT_FALSE(coin.consumed);
  EXPECT_EQ(run->collectedCoins, 0);
  EXPECT_EQ(SaveData::Instance->Coins, recordBefore);
  EXPECT_FLOAT_EQ(run->magnetLifeTime, 0);
  EXPECT_FLOAT_EQ(run->gameplayTimeInSeconds, timeBefore);
  EXPECT_EQ(raised, 0);
  Checkpoint::OnCheckpointPicked.Unsubscribe(h);
}

}  // namespace
