// A whole race headless, as the game runs one: eight cars (the autopilot and seven Medium
// opponents), three laps of Circuit on each of the four tracks, seed 7, from the scene's
// start until every racer has finished. Reports the simulated seconds per wall-clock second
// and the microseconds per physics step (each the median of the runs), and the process's
// peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/scenes/catalogue.h"
#include "bench/headless_game.h"
#include "kits/racing/race_manager.h"
#include "platform/engine.h"
#include "platform/run_summary.h"
#include "platform/settings.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
}

void BM_EightCarRace(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "racer-bench-eight";
  std::vector<double> ratios, perStep;
  double raced = 0;
  int finished = 0;
  for (auto _ : state) {
    std::unique_ptr<engine::Engine> made = FreshGame(dir);
    engine::Engine& game = *made;
    engine::PlayerPrefs::SetString("RaceType", "Circuit");
    engine::PlayerPrefs::SetInt("Opponents", 7);
    engine::PlayerPrefs::SetInt("Laps", 3);
    engine::PlayerPrefs::SetString("AiDifficulty", "Medium");
    content::RegisterScenes(game.catalogue());
    auto start = std::chrono::steady_clock::now();
    game.StartScene("Track0" + std::to_string(track));
    auto* race = engine::FindObjectOfType<racing::RaceManager>();
    auto over = [race] {
      if (!race->laidOut()) return false;
      for (int i = 0; i < race->racerCount(); ++i)
        if (race->stats(i).running()) return false;
      return true;
    };
    while (!over() && game.time().time < 1800) game.Frame();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double simulated = game.time().time;
    ratios.push_back(simulated / wall);
    perStep.push_back(wall * 1e6 / (game.time().fixedTime / game.time().fixedDeltaTime));
    raced = race->raceTime();
    finished = 0;
    for (int i = 0; i < race->racerCount(); ++i) finished += race->stats(i).finished ? 1 : 0;
  }
  state.counters["sim_per_wall"] = Median(ratios);
  state.counters["us_per_step"] = Median(perStep);
  state.counters["race_s"] = raced;
  state.counters["finished"] = finished;
  state.counters["peak_MB"] = PeakMegabytes();
  std::filesystem::remove_all(dir);
}
// Track01..Track04 race the four circuits, 1 to 4.
BENCHMARK(BM_EightCarRace)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
