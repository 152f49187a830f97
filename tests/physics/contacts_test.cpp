#include <gtest/gtest.h>

#include "physics/physics_scene.h"
#include "platform/physics_world.h"

namespace {

using namespace engine;
using namespace physics_test;
using PhysicsContacts = testing_support::WorldTest;

TEST_F(PhysicsContacts, NormalsPointFromTheOtherBodyTowardsTheReceiver) {
  // The rear box is driven into the front one along +z.
  Rigidbody& rear = Body("Rear", {0, 0, 0});
  Rigidbody& front = Body("Front", {0, 0, 1.6f});
  auto& rearLog = rear.gameObject().AddComponent<Recorder>();
  auto& frontLog = front.gameObject().AddComponent<Recorder>();
  rear.SetVelocity({0, 0, 5});
  Step(engine(), 20);

  const auto* r = rearLog.First("enter");
  const auto* f = frontLog.First("enter");
  ASSERT_NE(r, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(r->other, "Front");
  EXPECT_EQ(f->other, "Rear");
  EXPECT_EQ(r->collision.rigidbody, &front);
  EXPECT_EQ(r->collision.collider, front.GetComponent<BoxCollider>());
  ASSERT_FALSE(r->collision.contacts.empty());
  ASSERT_FALSE(f->collision.contacts.empty());
  for (auto& c : r->collision.contacts) {
    EXPECT_LT(c.normal.z, -0.9f);
    EXPECT_EQ(c.thisCollider, rear.GetComponent<BoxCollider>());
    EXPECT_EQ(c.otherCollider, front.GetComponent<BoxCollider>());
    EXPECT_NEAR(c.point.z, 1.1f, 0.1f);  // the front box's rear face
  }
  for (auto& c : f->collision.contacts) EXPECT_GT(c.normal.z, 0.9f);
  // The front body was pushed forward; the impulse each got points its own way.
  EXPECT_GT(front.velocity().z, 0.5f);
  EXPECT_LT(r->collision.impulse.z, 0.0f);
  EXPECT_GT(f->collision.impulse.z, 0.0f);
  // The other (front) moved slower than the rear before the hit: relative velocity is -z for the
  // rear.
  EXPECT_LT(r->collision.relativeVelocity.z, -1.0f);
}

TEST_F(PhysicsContacts, EnterStayExitFollowTheContact) {
  auto& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody& body = Body("Crate", {0, 0.6f, 0});
  body.useGravity = true;
  auto& log = body.gameObject().AddComponent<Recorder>();
  auto& groundLog = ground.AddComponent<Recorder>();
  Step(engine(), 30);
  EXPECT_EQ(log.Count("enter"), 1);
  EXPECT_GT(log.Count("stay"), 10);
  EXPECT_EQ(log.Count("exit"), 0);
  EXPECT_NEAR(body.position().y, 0.5f, 0.05f);  // rests on the ground, not through it
  // The static ground hears about it too, with the normal pointing down at it.
  ASSERT_NE(groundLog.First("enter"), nullptr);
  EXPECT_LT(groundLog.First("enter")->collision.contacts[0].normal.y, -0.9f);
  EXPECT_EQ(groundLog.First("enter")->collision.rigidbody, &body);
  // Lift it off: one exit.
  body.transform().SetPosition({0, 5, 0});
  body.useGravity = false;
  body.SetVelocity({});
  Step(engine(), 3);
  EXPECT_EQ(log.Count("exit"), 1);
  EXPECT_EQ(groundLog.Count("exit"), 1);
}

TEST_F(PhysicsContacts, CallbacksReachTheColliderObjectAndTheBodyObject) {
  // A body whose solid box sits on a child object.
  auto& car = GameObject::Create("Car");
  auto& shell = GameObject::Create("Shell");
  shell.transform().SetParent(&car.transform());
  shell.transform().SetLocalPosition({0, 0.5f, 0});
  AddBox(shell, {1, 1, 2});
  auto& rb = car.AddComponent<Rigidbody>();
  rb.useGravity = false;
  auto& carLog = car.AddComponent<Recorder>();
  auto& shellLog = shell.AddComponent<Recorder>();
  Box("Wall", {0, 0.5f, 3}, {4, 4, 1});
  rb.SetVelocity({0, 0, 4});
  Step(engine(), 30);
  ASSERT_NE(carLog.First("enter"), nullptr);
  ASSERT_NE(shellLog.First("enter"), nullptr);
  EXPECT_EQ(carLog.First("enter")->other, "Wall");
  EXPECT_EQ(carLog.First("enter")->collision.contacts[0].thisCollider,
            shell.GetComponent<BoxCollider>());
  EXPECT_LT(carLog.First("enter")->collision.contacts[0].normal.z, -0.9f);
  // The wall stopped the body; the child moved with it.
  EXPECT_LT(car.transform().position().z, 1.6f);
  EXPECT_EQ(shell.transform().position(), car.transform().TransformPoint({0, 0.5f, 0}));
}

TEST_F(PhysicsContacts, TriggerReportsEnterOnceStayEachStepExitOnce) {
  auto& gate = Box("Gate", {0, 0, 5}, {4, 4, 1});
  gate.GetComponent<BoxCollider>()->isTrigger = true;
  auto& gateLog = gate.AddComponent<Recorder>();
  Rigidbody& car = Body("Car", {0, 0, 0});
  auto& carLog = car.gameObject().AddComponent<Recorder>();
  car.SetVelocity({0, 0, 10});  // 0.2 m a step: inside for about 10 steps
  Step(engine(), 60);
  EXPECT_EQ(gateLog.Count("trigger-enter"), 1);
  EXPECT_EQ(gateLog.Count("trigger-exit"), 1);
  int stays = gateLog.Count("trigger-stay");
  EXPECT_GE(stays, 8);
  EXPECT_LE(stays, 11);
  // Enter first, stays in between, exit last.
  EXPECT_EQ(gateLog.entries.front().what, "trigger-enter");
  EXPECT_EQ(gateLog.entries.back().what, "trigger-exit");
  EXPECT_EQ(gateLog.entries.front().other, "Car");
  // The body gets the same sequence, naming the trigger; no collision callbacks at all.
  EXPECT_EQ(carLog.Count("trigger-enter"), 1);
  EXPECT_EQ(carLog.Count("trigger-stay"), stays);
  EXPECT_EQ(carLog.Count("trigger-exit"), 1);
  EXPECT_EQ(carLog.Count("enter"), 0);
  EXPECT_NEAR(car.velocity().z, 10.0f, 1e-4f);  // a trigger does not push
}

// A car driving 40 m down the road meets each trigger on its way once, whatever its length,
// one moved into its way after the first step, and one on another body coming at it; never
// one off to the side or one moved out of its way.
TEST_F(PhysicsContacts, ACarMeetsEachTriggerOnItsWayOnce) {
  auto trigger = [](const std::string& name, Vector3 at, Vector3 size) -> GameObject& {
    auto& go = Box(name, at, size);
    go.GetComponent<BoxCollider>()->isTrigger = true;
    return go;
  };
  trigger("Gate", {0, 0, 20}, {4, 4, 1});
  trigger("Zone", {0, 0, 10}, {4, 4, 100});  // the car starts inside it
  trigger("Aside", {10, 0, 20}, {4, 4, 1});
  auto& movedIn = trigger("MovedIn", {0, 0, -30}, {4, 4, 1});
  auto& movedOut = trigger("MovedOut", {0, 0, 35}, {4, 4, 1});
  Rigidbody& oncoming = Body("Oncoming", {0, 0, 70});
  oncoming.GetComponent<BoxCollider>()->isTrigger = true;
  oncoming.SetVelocity({0, 0, -10});
  Rigidbody& car = Body("Car", {0, 0, 0});
  auto& log = car.gameObject().AddComponent<Recorder>();
  car.SetVelocity({0, 0, 10});
  Step(engine());
  movedIn.transform().SetPosition({0, 0, 30});
  movedOut.transform().SetPosition({0, 0, -30});
  Step(engine(), 199);
  ASSERT_NEAR(car.position().z, 40, 0.5f);
  const struct {
    const char* name;
    int enters;
  } expected[] = {{"Gate", 1},    {"Zone", 1},     {"Aside", 0},
                  {"MovedIn", 1}, {"MovedOut", 0}, {"Oncoming", 1}};
  for (const auto& e : expected) {
    int enters = 0;
    for (const Recorder::Entry& entry : log.entries)
      enters += entry.what == "trigger-enter" && entry.other == e.name;
    EXPECT_EQ(enters, e.enters) << e.name;
  }
}

// A body pressed against another while it slides across its face, as a car pushed aside
// after a rear-end bump scrapes past the one it hit: Bullet's points lag the step and drop
// out as the body slides, but the two never part, so it is one contact from start to end.
TEST_F(PhysicsContacts, PressedAndSlidingIsOneContact) {
  struct Press : Behaviour {
    float push = 0, side = 0;  // forward velocity change per second, sideways speed
    void FixedUpdate() override {
      auto* rb = GetComponent<Rigidbody>();
      rb->AddForce({side - rb->velocity().x, 0, push * Time::fixedDeltaTime()},
                   ForceMode::VelocityChange);
    }
  };
  struct Case {
    float push, side;
    bool movable;  // the block is a body, not a wall
  };
  const Case cases[] = {{10, 5, false}, {10, 8, true},  {30, 5, false}, {30, 8, true},
                        {30, 11, true}, {70, 8, false}, {70, 11, true}, {150, 11, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE("push " + std::to_string(k.push) + ", sideways " + std::to_string(k.side) +
                 (k.movable ? ", block moves" : ", wall"));
    Restart();
    const Vector3 carSize{1.9f, 1.3f, 4.4f}, blockSize{2, 1.3f, 4.4f};
    if (k.movable) {
      Rigidbody& block = Body("Block", {0, 0.65f, 4.4f}, blockSize, 1500);
      block.drag = 1;
      block.constraints =
          RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    } else {
      Box("Block", {0, 0.65f, 4.4f}, blockSize);
    }
    Rigidbody& car = Body("Car", {-1.9f, 0.65f, 0}, carSize, 1200);
    car.constraints = RigidbodyConstraints::FreezePositionY |
                      RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    car.SetVelocity({k.side, 0, 3});
    auto& press = car.gameObject().AddComponent<Press>();
    press.push = k.push;
    press.side = k.side;
    auto& log = car.gameObject().AddComponent<Recorder>();
    Step(engine(), 40);
    EXPECT_EQ(log.Count("enter"), 1);
    EXPECT_LE(log.Count("exit"), 1);
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.front().what, "enter");
    for (const auto& e : log.entries)
      EXPECT_TRUE(e.what != "stay" || !e.collision.contacts.empty());
  }
}

// Touching stays touching within the break distance and ends beyond it; two contacts with a
// real gap between them are two, however soon the second follows.
TEST_F(PhysicsContacts, ContactEndsOnlyBeyondTheBreakDistance) {
  Box("Wall", {0, 0, 2}, {4, 4, 1});
  Rigidbody& crate = Body("Crate", {0, 0, 0});
  auto& log = crate.gameObject().AddComponent<Recorder>();
  crate.SetVelocity({0, 0, 5});
  Step(engine(), 15);
  ASSERT_EQ(log.Count("enter"), 1);
  // Eased back to a few centimetres off the wall and held there: still touching.
  crate.SetVelocity({});
  crate.transform().SetPosition({0, 0, 0.96f});
  Step(engine(), 5);
  EXPECT_EQ(log.Count("exit"), 0);
  ASSERT_EQ(log.entries.back().what, "stay");
  const Collision& held = log.entries.back().collision;
  ASSERT_FALSE(held.contacts.empty());
  EXPECT_LT(held.contacts[0].normal.z, -0.9f);  // from the wall towards the crate
  EXPECT_NEAR(held.contacts[0].point.z, 1.48f, 0.05f);
  // A hand's breadth away: the contact ends.
  crate.transform().SetPosition({0, 0, 0.6f});
  Step(engine(), 1);
  EXPECT_EQ(log.Count("exit"), 1);

  // Knocked back 0.4 m and driven in again: a second contact a tenth of a second later.
  crate.SetVelocity({0, 0, 10});
  Step(engine(), 5);
  ASSERT_EQ(log.Count("enter"), 2);
  int firstStep = engine().GetService<PhysicsWorld>().stepCount();
  crate.SetVelocity({0, 0, -10});
  Step(engine(), 2);
  crate.SetVelocity({0, 0, 10});
  int steps = 0;
  while (log.Count("enter") < 3 && steps < 20) {
    Step(engine());
    ++steps;
  }
  EXPECT_EQ(log.Count("enter"), 3);
  EXPECT_EQ(log.Count("exit"), 2);
  EXPECT_LE(engine().GetService<PhysicsWorld>().stepCount() - firstStep, 6);  // 0.1 s or so
}

TEST_F(PhysicsContacts, ChildTriggerMovesWithItsBody) {
  Rigidbody& car = Body("Car", {0, 0, 0});
  auto& sensor = GameObject::Create("Sensor");
  sensor.transform().SetParent(&car.transform());
  sensor.transform().SetLocalPosition({0, 0, 3});
  AddBox(sensor, {1, 1, 4}, {}, true);
  auto& sensorLog = sensor.AddComponent<Recorder>();
  auto& carLog = car.gameObject().AddComponent<Recorder>();
  Box("Cone", {0, 0, 20}, {0.5f, 0.5f, 0.5f});
  car.SetVelocity({0, 0, 10});
  Step(engine(), 50);  // 10 m: the sensor (1..5 m ahead) has not reached the cone yet
  EXPECT_EQ(sensorLog.Count("trigger-enter"), 0);
  EXPECT_NEAR(sensor.transform().position().z, 13.0f, 0.01f);
  EXPECT_NEAR(sensor.GetComponent<BoxCollider>()->bounds().center.z, 13.0f, 0.01f);
  Step(engine(), 30);  // 16 m: the sensor covers 17..21 m
  EXPECT_EQ(sensorLog.Count("trigger-enter"), 1);
  EXPECT_EQ(sensorLog.First("trigger-enter")->other, "Cone");
  EXPECT_EQ(carLog.Count("trigger-enter"), 1);  // the body's object hears its part's trigger
  EXPECT_EQ(carLog.Count("enter"), 0);          // the body itself has not touched the cone
}

TEST_F(PhysicsContacts, AChildTriggerChangedOnAStillBodyCoversItsNewBox) {
  // The body keeps its pose to the bit: only the part's own pose or size on it changes.
  struct Case {
    const char* what;
    void (*change)(GameObject& sensor);
  };
  const Case cases[] = {
      {"turned",
       [](GameObject& s) { s.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
      {"moved",
       [](GameObject& s) {
         s.transform().SetLocalPosition({0, 0, 5});
       }},
      {"shrunk",
       [](GameObject& s) {
         s.GetComponent<BoxCollider>()->size = {2, 1, 1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rigidbody& car = Body(std::string("Car-") + c.what, {0, 0, 0});
    auto& sensor = GameObject::Create("Sensor");
    sensor.transform().SetParent(&car.transform(), false);
    AddBox(sensor, {8, 1, 1}, {}, true);  // across x, reaching the post
    auto& log = sensor.AddComponent<Recorder>();
    auto& post = Box("Post", {3, 0, 0}, {0.5f, 0.5f, 0.5f});
    Step(engine(), 3);
    EXPECT_EQ(log.Count("trigger-enter"), 1);
    c.change(sensor);
    Step(engine(), 2);
    EXPECT_EQ(log.Count("trigger-exit"), 1);
    EXPECT_EQ(car.rotation().w, 1.0f);
    Destroy(car.gameObject());
    Destroy(post);
    Step(engine());
  }
}

TEST_F(PhysicsContacts, AWallFollowsItsGrandparentAndANewParentBetweenSteps) {
  // The wall's own transform never changes: only those above it do.
  auto& grand = GameObject::Create("Grand");
  auto& holder = GameObject::Create("Holder");
  holder.transform().SetParent(&grand.transform(), false);
  auto& wall = Box("Wall", {0, 0, 0}, {4, 4, 1});
  wall.transform().SetParent(&holder.transform(), false);
  grand.transform().SetPosition({50, 0, 6});
  auto& far = GameObject::Create("Far");
  far.transform().SetPosition({-80, 0, 0});
  Box("Still", {0, 0, -30});  // a collider nothing moves
  Rigidbody& car = Body("Car", {0, 0, 0});
  auto& log = car.gameObject().AddComponent<Recorder>();
  Step(engine(), 5);
  grand.transform().SetPosition({0, 0, 6});  // into the car's way
  car.SetVelocity({0, 0, 5});
  Step(engine(), 60);
  EXPECT_EQ(log.Count("enter"), 1);
  EXPECT_LT(car.position().z, 5.5f);
  // Under another parent far away: the way is clear again.
  wall.transform().SetParent(&far.transform(), false);
  car.SetVelocity({0, 0, 5});
  Step(engine(), 60);
  EXPECT_GT(car.position().z, 7.0f);
  EXPECT_EQ(log.Count("enter"), 1);
}

TEST_F(PhysicsContacts, SolidTurnsTriggerAndBackAtRunTime) {
  Rigidbody& car = Body("Car", {0, 0, 0});
  auto& log = car.gameObject().AddComponent<Recorder>();
  auto& wall = Box("Wall", {0, 0, 3}, {4, 4, 1});
  auto* box = car.GetComponent<BoxCollider>();
  box->isTrigger = true;
  car.SetVelocity({0, 0, 5});
  Step(engine(), 40);  // passes through the wall
  EXPECT_GT(car.position().z, 3.5f);
  EXPECT_EQ(log.Count("enter"), 0);
  EXPECT_EQ(log.Count("trigger-enter"), 1);
  // Solid again, and driven back: the wall stops it.
  box->isTrigger = false;
  car.transform().SetPosition({0, 0, 6});
  car.SetVelocity({0, 0, -5});
  Step(engine(), 40);
  EXPECT_GT(car.position().z, 3.4f);
  EXPECT_EQ(log.Count("enter"), 1);
  EXPECT_EQ(log.First("enter")->other, wall.name);
}

TEST_F(PhysicsContacts, CallbackOrderIsStable) {
  // Three crates on the ground: each step the callbacks come in the same order.
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  std::vector<std::string> order;
  struct Tell : Behaviour {
    std::vector<std::string>* out = nullptr;
    void OnCollisionStay(const Collision& c) override {
      out->push_back(name() + "<" + c.gameObject->name);
    }
  };
  for (int i = 0; i < 3; ++i) {
    Rigidbody& rb = Body("Crate" + std::to_string(i), {i * 2.0f, 0.5f, 0});
    rb.useGravity = true;
    rb.gameObject().AddComponent<Tell>().out = &order;
  }
  Step(engine(), 5);
  order.clear();
  Step(engine());
  std::vector<std::string> first = order;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0], "Crate0<Ground");
  EXPECT_EQ(first[2], "Crate2<Ground");
  for (int i = 0; i < 5; ++i) {
    order.clear();
    Step(engine());
    EXPECT_EQ(order, first);
  }
}

TEST_F(PhysicsContacts, DisabledColliderLeavesWithoutExitAndTimeScaleZeroStopsEverything) {
  auto& pickup = Box("Pickup", {0, 0, 0}, {2, 2, 2});
  pickup.GetComponent<BoxCollider>()->isTrigger = true;
  auto& log = pickup.AddComponent<Recorder>();
  Body("Car", {0, 0, 0});
  Step(engine(), 2);
  EXPECT_EQ(log.Count("trigger-enter"), 1);
  // Time stopped: no steps, no callbacks.
  Time::SetTimeScale(0);
  int before = static_cast<int>(log.entries.size());
  Step(engine(), 5);
  EXPECT_EQ(static_cast<int>(log.entries.size()), before);
  Time::SetTimeScale(1);
  // Hidden while inside: no exit; shown again: a fresh enter.
  pickup.SetActive(false);
  Step(engine(), 2);
  EXPECT_EQ(log.Count("trigger-exit"), 0);
  pickup.SetActive(true);
  Step(engine(), 1);
  EXPECT_EQ(log.Count("trigger-enter"), 2);
}

}  // namespace

namespace {

using namespace engine;
using namespace physics_test;
using PhysicsCallbacks = testing_support::WorldTest;

// Hides and destroys its own object when something enters, as a taken pickup does.
class TakeOnEnter : public Behaviour {
 public:
  int taken = 0;
  void OnTriggerEnter(Collider&) override {
    ++taken;
    gameObject().SetActive(false);
    Destroy(gameObject());
  }
};

TEST_F(PhysicsCallbacks, ObjectsMayLeaveInsideTheirCallbacks) {
  Rigidbody& car = Body("Car", {0, 0, 0});
  auto& carLog = car.gameObject().AddComponent<Recorder>();
  std::vector<TakeOnEnter*> coins;
  for (int i = 0; i < 3; ++i) {
    auto& coin = Box("Coin" + std::to_string(i), {0, 0, 2.0f + i * 0.3f}, {0.5f, 0.5f, 0.5f});
    coin.GetComponent<BoxCollider>()->isTrigger = true;
    coins.push_back(&coin.AddComponent<TakeOnEnter>());
  }
  // A wall that removes its own collider when hit.
  auto& wall = Box("Wall", {0, 0, 8}, {4, 4, 1});
  struct Crumble : Behaviour {
    void OnCollisionEnter(const Collision&) override {
      GetComponent<BoxCollider>()->SetEnabled(false);
    }
  };
  wall.AddComponent<Crumble>();
  car.SetVelocity({0, 0, 10});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(coins[i]->taken, 0);
  Step(engine(), 60);
  EXPECT_EQ(carLog.Count("trigger-enter"), 3);  // the car heard every coin it took
  EXPECT_EQ(carLog.Count("trigger-exit"), 0);
  EXPECT_EQ(GameObject::Find("Coin0"), nullptr);
  EXPECT_EQ(carLog.Count("enter"), 1);
  EXPECT_LT(car.position().z, 7.6f);                           // the hit stopped it at the wall
  EXPECT_FALSE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, 11));  // and the wall's collider is gone
}

TEST_F(PhysicsCallbacks, AColliderDestroyedOutrightStopsItsCallbacks) {
  Rigidbody& car = Body("Car", {0, 0, 0});
  struct Smash : Behaviour {
    void OnTriggerEnter(Collider& other) override {
      Engine::Current().DestroyImmediate(&other.gameObject());
    }
  };
  car.gameObject().AddComponent<Smash>();
  auto& later = car.gameObject().AddComponent<Recorder>();  // after Smash on the same object
  auto& coin = Box("Coin", {0, 0, 0.5f});
  coin.GetComponent<BoxCollider>()->isTrigger = true;
  coin.AddComponent<Recorder>();
  Step(engine(), 3);
  // The car's first behaviour took the coin away: nobody hears of it after that.
  EXPECT_EQ(later.Count("trigger-enter"), 0);
  EXPECT_EQ(GameObject::Find("Coin"), nullptr);
}

TEST_F(PhysicsCallbacks, APoseThatIsNotANumberStaysOutOfTheWorld) {
  auto& post = Box("Post", {0, 0, 5});
  Rigidbody& car = Body("Car", {0, 0, 0});
  car.SetVelocity({0, 0, 1});
  post.transform().SetPosition({NAN, 0, 5});
  car.transform().SetPosition({0, INFINITY, 0});
  Step(engine(), 5);
  EXPECT_TRUE(log_.Contains(
      "BoxCollider on 'Post' has a position or rotation that is not a finite number; it stays "
      "where it was",
      LogLevel::Warning));
  EXPECT_TRUE(log_.Contains("Rigidbody on 'Car': ignored a pose that is not a finite number",
                            LogLevel::Warning));
  EXPECT_TRUE(car.velocity().isFinite());
  EXPECT_TRUE(car.position().isFinite());
  // The post stays where it was as far as the world goes.
  post.transform().SetPosition({0, 0, 5});
  Step(engine());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider, post.GetComponent<BoxCollider>());
}

}  // namespace
