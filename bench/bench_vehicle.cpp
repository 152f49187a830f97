// The vehicle model on a stand-in track: a closed ring of road slabs with barriers on both
// sides (several hundred box colliders), and cars driven round it by the path driver.
//   BM_EightCarsStep: one fixed step (a frame of exactly one 0.02 s step) with eight cars,
//     each casting its four wheel rays.
//   BM_AutopilotLap: one car driving a whole lap headless; the counter is simulated seconds
//     per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/scenes/race_cars.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/path_driver.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace {

using namespace engine;

constexpr float kRadius = 280;  // m, of the ring's middle line
constexpr float kRoadWidth = 14;

struct Track {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<Vector3> line;
  std::vector<vehicle::CarController*> cars;
  int colliders = 0;

  Vector3 At(float angle, float offset) const {
    float r = kRadius + offset;
    return {r * std::cos(angle), 0, r * std::sin(angle)};
  }

  // `slabs` pieces of road, each with a barrier on either side.
  Track(int carCount, int slabs) {
    float step = 2 * Mathf::PI / slabs;
    float length = kRadius * step * 1.05f;
    for (int i = 0; i < slabs; ++i) {
      float a = i * step;
      // Heading along the ring, counter-clockwise seen from above.
      Quaternion along = Quaternion::LookRotation({-std::sin(a), 0, std::cos(a)});
      auto& slab = GameObject::Create("Road");
      slab.transform().SetPositionAndRotation(At(a, 0) + Vector3{0, -0.5f, 0}, along);
      slab.AddComponent<BoxCollider>().size = {kRoadWidth, 1, length};
      for (float side : {-1.0f, 1.0f}) {
        auto& barrier = GameObject::Create("Barrier");
        barrier.transform().SetPositionAndRotation(
            At(a, side * (kRoadWidth / 2 + 0.5f)) + Vector3{0, 0.5f, 0}, along);
        barrier.AddComponent<BoxCollider>().size = {1, 1, length};
      }
      colliders += 3;
      line.push_back(At(a, 0));
    }
    for (int i = 0; i < carCount; ++i) {
      float a = 2 * Mathf::PI * i / carCount;
      Quaternion along = Quaternion::LookRotation({-std::sin(a), 0, std::cos(a)});
      GameObject& car = content::BuildRaceCar(i % content::kCarCount, {At(a, 0), along}, false);
      auto& driver = car.AddComponent<vehicle::PathDriver>();
      driver.SetPath(line);
      cars.push_back(car.GetComponent<vehicle::CarController>());
    }
  }
};

void BM_EightCarsStep(benchmark::State& state) {
  Track track(8, static_cast<int>(state.range(0)));
  // Up to speed first, so that the steps measured are of cars racing.
  for (int i = 0; i < 500; ++i) track.engine->Frame(0.02);
  for (auto* car : track.cars)
    if (car->speedKmh() < 60) state.SkipWithError("a car is not racing round the ring");
  for (auto _ : state) track.engine->Frame(0.02);
  state.counters["colliders"] = track.colliders;
}
// 100 and 300 road slabs: 300 and 900 box colliders.
BENCHMARK(BM_EightCarsStep)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_AutopilotLap(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Track track(1, 300);
    auto* driver = track.cars[0]->GetComponent<vehicle::PathDriver>();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (driver->laps() < 1 && frames < 60 * 300) {
      track.engine->Frame(1.0 / 60);
      ++frames;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += frames / 60.0;
    if (driver->laps() < 1) state.SkipWithError("no lap in five minutes");
    state.PauseTiming();
    track.engine.reset();
    state.ResumeTiming();
  }
  state.counters["simulated_per_wall"] = simulated / wall;
}
BENCHMARK(BM_AutopilotLap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
