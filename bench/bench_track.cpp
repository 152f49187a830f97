// Loading and building the shipped circuits: reading and laying out a track file (parse,
// closure, overlap and racing-line checks) and building its scene objects.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/storage.h"
#include "race/track_builder.h"
#include "track/track_file.h"

namespace {

void BM_LayTrack(benchmark::State& state) {
  const int number = static_cast<int>(state.range(0));
  std::string text = *engine::Storage::ReadFile(track_builder::TrackFile(number));
  for (auto _ : state) {
    auto result = Orn::Level::LayTrack(text, "bench");
    benchmark::DoNotOptimize(result.layout);
  }
}
BENCHMARK(BM_LayTrack)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// A fresh engine each time, so that every build meets an empty scene.
void BM_BuildTrack(benchmark::State& state) {
  const int number = static_cast<int>(state.range(0));
  auto layout = track_builder::LoadTrack(track_builder::TrackFile(number));
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Engine e;
      state.ResumeTiming();
      engine::GameObject& root = engine::GameObject::Create("Track");
      e.BeginBuild();
      track_builder::Build(root, *layout);
      e.EndBuild();
      objects = e.objectCount();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildTrack)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
