// The endless run headless: simulated seconds per wall-clock second with the autopilot
// driving, the figure the soak runs depend on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/scenes/endless_scene.h"
#include "bench/headless_game.h"
#include "platform/engine.h"
#include "platform/run_summary.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"

namespace {

void BM_EndlessAutopilotMinute(benchmark::State& state) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "racer-bench-endless";
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    // Each pass gets its own engine, so no run continues from the state of the one before.
    std::unique_ptr<engine::Engine> made = FreshGame(dir);
    engine::Engine& game = *made;
    game.catalogue().Add("Endless", content::BuildEndlessScene);
    game.StartScene("Endless");
    // The clock starts after the scene is up, so the counter leaves set-up out, while the time the
    // benchmark library reports covers the whole loop body.
    auto start = std::chrono::steady_clock::now();
    game.RunSeconds(60);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += 60;
  }
  // A ratio of totals, not a mean of ratios: five passes simulate 300 s, so 6 s of wall time would
  // give 50.
  state.counters["sim_per_wall"] = simulated / wall;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EndlessAutopilotMinute)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
