// Cost of one save (hash record, backup of the replaced file, atomic replace) and one load
// (read, verify) of the progress record with a full car list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/engine.h"
#include "shell/kbr_save_load.h"
#include "shell/save_data.h"

namespace {

struct World {
  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> engine;
  World() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("racer-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    engine::EngineOptions o;
    o.dataDirectory = dir;
    engine = std::make_unique<engine::Engine>(o);
    SaveData::Instance = std::make_unique<SaveData>();
    for (int i = 0; i < 12; ++i)
      SaveData::Instance->Players.push_back({"Car" + std::to_string(i), i > 2});
    Kbr_SaveLoad::SaveProgress();
  }
  ~World() {
    engine.reset();
    SaveData::Instance.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_SaveProgress(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    ++SaveData::Instance->Level;
    Kbr_SaveLoad::SaveProgress();
  }
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    SaveData::Instance = std::make_unique<SaveData>();
    Kbr_SaveLoad::LoadProgress();
  }
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
