// One fixed step of the physics world (a frame of exactly one 0.02 s step), in the scenes:
// an endless run (a player, 40 traffic cars with sensors over 500 m of five lanes, the
// ground, the player pushing one car; or no ground, nothing touching and coins to pass) and
// 41 boxes all in contact at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace {

using namespace engine;

// Holds a car at its cruising speed, as the traffic and player controls do each step.
class Cruise : public Behaviour {
 public:
  float speed = 15;
  Rigidbody* body = nullptr;
  void FixedUpdate() override {
    Vector3 v = body->velocity();
    body->AddForce({-v.x * 0.5f, 0, (speed - v.z) * 0.5f}, ForceMode::VelocityChange);
  }
};

// Counts the contact and trigger callbacks a car gets.
class Tally : public Behaviour {
 public:
  int contacts = 0, triggers = 0;
  void OnCollisionStay(const Collision&) override { ++contacts; }
  void OnTriggerStay(Collider&) override { ++triggers; }
};

Rigidbody& Car(const std::string& name, Vector3 position, float speed) {
  auto& go = GameObject::Create(name);
  go.transform().SetPosition(position);
  auto& body = go.AddComponent<BoxCollider>();
  body.size = {2, 1.5f, 4};
  body.center = {0, 0.75f, 0};
  auto& rb = go.AddComponent<Rigidbody>();
  rb.SetMass(1000);
  rb.drag = 1;
  rb.angularDrag = 4;
  rb.maxAngularVelocity = 2.5f;
  rb.constraints = FreezePositionY | FreezeRotationX | FreezeRotationZ;
  auto& cruise = go.AddComponent<Cruise>();
  cruise.speed = speed;
  cruise.body = &rb;
  return rb;
}

struct EndlessScene {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<Rigidbody*> bodies;
  std::vector<float> startZ;
  Tally* tally = nullptr;

  struct Layout {
    // Where the cars glide above the road: the endless cars hold y frozen and do not touch
    // it (0.05 m); at 0 they sit on it, one more contact each.
    float height = 0.05f;
    bool ground = true;   // the road as a box (the endless road has none)
    bool pushing = true;  // the player pushes the car just ahead; else it keeps its distance
    int coins = 0;        // coin triggers spread over the lanes
  };

  explicit EndlessScene(Layout layout) {
    LayerMask::SetLayerName(8, "Traffic");
    LayerMask::SetLayerName(9, "TrafficCarVolume");
    if (layout.ground) {
      auto& ground = GameObject::Create("Ground");
      ground.transform().SetPosition({0, -0.5f, 500});
      ground.AddComponent<BoxCollider>().size = {20, 1, 1200};
    }
    const float height = layout.height;
    Rigidbody& player = Car("Player", {0, height, 0}, layout.pushing ? 15.3f : 15);
    player.gameObject().tag = "Player";
    tally = &player.gameObject().AddComponent<Tally>();
    bodies.push_back(&player);
    const float lanes[5] = {-6, -3, 0, 3, 6};
    for (int i = 0; i < 40; ++i) {
      float z = i == 0 ? (layout.pushing ? 4.0f : 8.0f) : 12.5f * i;  // car 0 ahead of the player
      Rigidbody& rb =
          Car("Traffic" + std::to_string(i), {lanes[i == 0 ? 2 : i % 5], height, z}, 15);
      rb.gameObject().tag = "Traffic";
      rb.gameObject().layer = 8;
      auto& sensor = GameObject::Create("TriggerVolume");
      sensor.transform().SetParent(&rb.transform(), false);
      sensor.layer = 9;
      auto& box = sensor.AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {3, 1.5f, 16};
      box.center = {0, 0.75f, 6};
      bodies.push_back(&rb);
    }
    for (int i = 0; i < layout.coins; ++i) {
      auto& coin = GameObject::Create("Coin");
      coin.transform().SetPosition({lanes[i % 5], 0.5f, 5.0f * (i - 2)});  // one at the player
      coin.AddComponent<BoxCollider>().isTrigger = true;
    }
    for (Rigidbody* rb : bodies) startZ.push_back(rb->position().z);
    engine->Frame(0.02);
  }
  // Puts every car back where it started (the road is finite), keeping their speeds.
  void Rewind() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Vector3 p = bodies[i]->position();
      bodies[i]->transform().SetPosition({p.x, p.y, startZ[i]});
    }
  }
};

void EndlessStep(benchmark::State& state, EndlessScene::Layout layout) {
  EndlessScene scene(layout);
  // The scene must be what it says: the player pushing the car ahead step after step, or
  // touching nothing while it passes coins.
  for (int i = 0; i < 10; ++i) scene.engine->Frame(0.02);
  if (layout.pushing && scene.tally->contacts < 10)
    state.SkipWithError("the player does not touch the car ahead");
  if (!layout.pushing && (scene.tally->contacts > 0 || scene.tally->triggers == 0))
    state.SkipWithError("the player touches a car or meets no coin");
  int steps = 0;
  for (auto _ : state) {
    scene.engine->Frame(0.02);
    if (++steps % 500 == 0) {
      state.PauseTiming();
      scene.Rewind();
      scene.engine->Frame(0.02);
      state.ResumeTiming();
    }
  }
}
void BM_EndlessStep(benchmark::State& state) {
  EndlessStep(state, {});
}
void BM_EndlessStepCarsOnTheRoad(benchmark::State& state) {
  EndlessStep(state, {.height = 0});
}
// As the endless run mostly is: no road box, nothing touching, coins along the lanes.
void BM_EndlessStepNothingTouching(benchmark::State& state) {
  EndlessStep(state, {.ground = false, .pushing = false, .coins = 100});
}
BENCHMARK(BM_EndlessStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EndlessStepCarsOnTheRoad)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EndlessStepNothingTouching)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// 41 unit boxes on the ground, `gap` metres apart: 0 puts them side by side, each touching
// the ground and its neighbours (81 touching pairs); 1 leaves each on the ground alone (41).
void FortyOneBoxes(benchmark::State& state, float gap) {
  Engine engine;
  auto& ground = GameObject::Create("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {200, 1, 100};
  for (int i = 0; i < 41; ++i) {
    auto& go = GameObject::Create("Box" + std::to_string(i));
    go.transform().SetPosition({(i - 20) * (1.0f + gap), 0.5f, 0});
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>();
  }
  for (int i = 0; i < 50; ++i) engine.Frame(0.02);  // settle
  for (auto _ : state) engine.Frame(0.02);
}
void BM_FortyOneBoxesInContact(benchmark::State& state) {
  FortyOneBoxes(state, 0);
}
void BM_FortyOneBoxesOnTheGround(benchmark::State& state) {
  FortyOneBoxes(state, 1);
}
BENCHMARK(BM_FortyOneBoxesInContact)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FortyOneBoxesOnTheGround)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The same frame with no physics at all, to tell the world's share from the frame loop's.
void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 41; ++i) GameObject::Create("Box" + std::to_string(i));
  for (auto _ : state) engine.Frame(0.02);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
