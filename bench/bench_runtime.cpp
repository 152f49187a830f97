// The engine runtime's own cost: one headless frame of a busy scene, loading a scene of
// 1 000 objects through the catalogue, and one stored setting written through. Run with
// --benchmark_repetitions=N for medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/routine.h"

using namespace engine;

namespace {

// A behaviour with the two per-frame callbacks doing a little real work each.
struct Spinner : Behaviour {
  float angle = 0;
  float lean = 0;
  void Update() override {
    angle += 90.0f * Engine::Current().time().deltaTime;
    if (angle > 360.0f) angle -= 360.0f;
  }
  void LateUpdate() override { lean = angle * 0.5f; }
};

// Holds a timer and a routine that stay pending for the whole run.
struct Waiter : Behaviour {
  bool woke = false;
  void Awake() override {
    OnMessage("Wake", [this] { woke = true; });
  }
  Routine Sleep() {
    co_await WaitForSeconds(1e6f);
    woke = true;
  }
};

void BusyScene() {
  for (int i = 0; i < 1000; ++i) {
    GameObject& go = GameObject::Create("Spinner");
    go.transform().SetPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
    go.AddComponent<Spinner>();
  }
  for (int i = 0; i < 100; ++i) {
    auto& w = GameObject::Create("Waiter").AddComponent<Waiter>();
    w.Invoke("Wake", 1e6f);
    w.StartCoroutine(w.Sleep());
  }
}

// 1 000 objects as a scene would hold them: 250 roots with three children each.
void ThousandObjects() {
  for (int i = 0; i < 250; ++i) {
    GameObject& root = GameObject::Create("Patch");
    root.transform().SetPosition({0, 0, i * 10.0f});
    root.AddComponent<Spinner>();
    for (int c = 0; c < 3; ++c) {
      GameObject& child = GameObject::Create("Prop");
      child.transform().SetParent(&root.transform(), false);
      child.transform().SetLocalPosition({c * 2.0f, 0, 0});
    }
  }
}

void BM_FrameBusyScene(benchmark::State& state) {
  Engine e;
  e.catalogue().Add("Busy", BusyScene);
  e.StartScene("Busy");
  e.RunFrames(2);  // past the first frame's Start calls
  for (auto _ : state) e.Frame(1.0 / 60.0);
  state.counters["objects"] = static_cast<double>(e.objectCount());
  state.counters["routines"] = static_cast<double>(e.routines().count());
}
BENCHMARK(BM_FrameBusyScene)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
  Engine e;
  e.catalogue().Add("A", ThousandObjects);
  e.catalogue().Add("B", ThousandObjects);
  e.StartScene("A");
  bool flip = false;
  // Each load replaces the 1 000 objects of the previous scene, as a real load does.
  for (auto _ : state) {
    e.LoadScene(flip ? "A" : "B");
    e.Frame(1.0 / 60.0);  // the load happens at the end of this frame
    flip = !flip;
  }
  state.counters["objects"] = static_cast<double>(e.objectCount());
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMicrosecond);

// One stored-setting change written through: the last good copy kept, then the file
// replaced, each flushed (a coin change costs this).
void BM_StoredSettingWrite(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("racer-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    EngineOptions o;
    o.dataDirectory = dir;
    Engine e(o);
    for (int i = 0; i < 20; ++i) e.settings().SetString("Key" + std::to_string(i), "value");
    int coins = 0;
    for (auto _ : state) e.settings().SetInt("Currency", ++coins);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoredSettingWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
