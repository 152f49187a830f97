// One lane choice of the endless autopilot on a road as busy as a minute into a run: a dozen
// cars over five lanes, some slower ahead, one crossing, and rows of coins.
#include <benchmark/benchmark.h>

#include <vector>

#include "endless/autopilot.h"

namespace {

using Obstacle = EndlessAutopilot::Obstacle;
using Reward = EndlessAutopilot::Reward;

const std::vector<float> kLanes{-7, -3.5f, 0, 3.5f, 7};

std::vector<Obstacle> BusyRoad() {
  std::vector<Obstacle> out;
  for (int i = 0; i < 12; ++i) {
    int lane = (i * 3) % 5;
    Obstacle o;
    o.position = {kLanes[lane], 0, -20.0f + 27.0f * static_cast<float>(i)};
    o.speedZ = 14.0f + static_cast<float>((i * 7) % 9);
    o.halfLength = 2.1f;
    o.targetX = i == 5 ? kLanes[(lane + 1) % 5] : kLanes[lane];
    out.push_back(o);
  }
  return out;
}

std::vector<Reward> Coins() {
  std::vector<Reward> out;
  for (int row = 0; row < 6; ++row)
    for (int i = 0; i < 6; ++i)
      out.push_back({{kLanes[row % 5], 0, 30.0f + 45.0f * static_cast<float>(row) + 3.0f * i}, 1});
  return out;
}

void BM_AutopilotChooseLane(benchmark::State& state) {
  const std::vector<Obstacle> traffic = BusyRoad();
  const std::vector<Reward> rewards = Coins();
  const EndlessAutopilot::Plan plan;
  int lane = 2;
  for (auto _ : state) {
    lane = EndlessAutopilot::ChooseLane(kLanes, 2, {0, 0, 0}, 57, traffic, rewards, plan);
    benchmark::DoNotOptimize(lane);
  }
}
BENCHMARK(BM_AutopilotChooseLane);

}  // namespace

BENCHMARK_MAIN();
