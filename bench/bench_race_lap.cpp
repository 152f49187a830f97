// One lap of the first circuit headless, the autopilot driving the player's car: simulated
// seconds per wall-clock second, from GO to the line, the figure headless race runs and the
// race tests depend on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/scenes/catalogue.h"
#include "bench/headless_game.h"
#include "kits/racing/race_manager.h"
#include "platform/engine.h"
#include "platform/run_summary.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"

namespace {

void BM_RaceAutopilotLap(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "racer-bench-race";
  double simulated = 0, wall = 0, lapSeconds = 0;
  for (auto _ : state) {
    std::unique_ptr<engine::Engine> made = FreshGame(dir);
    engine::Engine& game = *made;
    content::RegisterScenes(game.catalogue());
    game.StartScene("Track0" + std::to_string(track));
    auto* race = engine::FindObjectOfType<racing::RaceManager>();
    while (race->state() == racing::RaceState::StartingGrid) game.Frame();
    const double from = game.time().time;
    auto start = std::chrono::steady_clock::now();
    while (race->playerStats().lapsDone == 0 && game.time().time - from < 600) game.Frame();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += game.time().time - from;
    lapSeconds = race->playerStats().lapsDone ? race->playerStats().lapTimes.front() : 0;
  }
  state.counters["sim_per_wall"] = simulated / wall;
  state.counters["lap_s"] = lapSeconds;
  std::filesystem::remove_all(dir);
}
// Track01..Track04 race the four circuits, 1 to 4.
BENCHMARK(BM_RaceAutopilotLap)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
