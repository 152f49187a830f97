// Level index and token search speed: the quadtree against a brute-force scan, and token
// look-ups on a 200-piece loop with and without the previous frame's token.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "track/level_object.h"
#include "track/level_root.h"
#include "track/token.h"
#include "track/tokens_manager.h"

namespace {

using Orn::Level::LevelObject;
using Orn::Level::LevelRoot;
using Orn::Math::OrnBounds;
using Orn::Math::OrnVector3;

constexpr float kWorld = 2400.0f;  // -1200 .. 1200 on x and z
constexpr int kObjects = 10000;

// One level (one engine, one root): 10 000 scattered objects and a 200-piece loop track.
struct LevelFixture {
  // Declared first so that it exists before the constructor creates any object, and is destroyed
  // after the vectors below. The raw pointers here own nothing.
  engine::Engine engine;
  LevelRoot* root = nullptr;
  std::vector<LevelObject*> objects;
  std::vector<OrnBounds> queries;  // each a tenth of the world's side: 1% of its area
  Orn::Level::TokensManager* manager = nullptr;
  std::vector<Orn::Level::Token*> tokens;
  std::vector<OrnVector3> points;  // the middle of every piece

  LevelFixture() {
    auto& level = engine::GameObject::Create("Level");
    root = &level.AddComponent<LevelRoot>();
    root->worldBoundsMin = {-kWorld / 2, -10, -kWorld / 2};
    root->worldBoundsMax = {kWorld / 2, 10, kWorld / 2};
    BuildTrack(level);
    // A fixed seed, so repeated runs of one build measure the same layout and the same queries.
    std::mt19937 rng(42);
    // Corners stop 12 short of the upper edge: 1188 plus the largest size, 10, is 1198, so every
    // box stays inside the world bounds.
    std::uniform_real_distribution<float> pos(-kWorld / 2 + 0.5f, kWorld / 2 - 12), size(0.5f, 10);
    const char* cats[] = {"signs", "cars", "props", "lights"};
    for (int i = 0; i < kObjects; ++i) {
      auto& go = engine::GameObject::Create("o");
      go.transform().SetParent(&level.transform());
      auto& obj = go.AddComponent<LevelObject>();
      // Four categories drawn evenly leave about 2,500 of the 10,000 objects as "cars", the ones
      // both searches look for.
      obj.category = cats[rng() % 4];
      obj.layersMask = 1 << (rng() % 4);
      objects.push_back(&obj);
    }
    root->Initialize();
    for (auto* o : objects) {
      OrnVector3 mn(pos(rng), -1, pos(rng));
      o->SetBounds(OrnBounds(mn, mn + OrnVector3(size(rng), 2, size(rng))));
    }
    // The lower corner goes up to 960, and 960 + 240 = 1200, so no query box hangs over the
    // world's edge. Its share of the area is 240² / 2400² = 1%.
    std::uniform_real_distribution<float> corner(-kWorld / 2, kWorld / 2 - kWorld / 10);
    for (int i = 0; i < 256; ++i) {
      OrnVector3 mn(corner(rng), -10, corner(rng));
      queries.emplace_back(mn, mn + OrnVector3(kWorld / 10, 20, kWorld / 10));
    }
  }

  // A loop of 200 straight pieces around a regular polygon, linked both ways.
  void BuildTrack(engine::GameObject& level) {
    constexpr int n = 200;
    constexpr float length = 30;
    // A chord of a circle is 2r·sin(π/n), solved here for r. With 200 pieces of 30 the radius is
    // about 955, which fits in the world's half side of 1200.
    float radius = length / (2 * std::sin(3.14159265f / n));
    for (int i = 0; i < n; ++i) {
      float a0 = i * 2 * 3.14159265f / n, a1 = (i + 1) * 2 * 3.14159265f / n;
      engine::Vector3 p0(radius * std::cos(a0), 0, radius * std::sin(a0));
      engine::Vector3 p1(radius * std::cos(a1), 0, radius * std::sin(a1));
      auto& go = engine::GameObject::Create("token");
      go.transform().SetParent(&level.transform());
      go.transform().SetPosition(p0);
      go.transform().SetRotation(engine::Quaternion::LookRotation(p1 - p0));
      auto& obj = go.AddComponent<LevelObject>();
      // These pieces are level objects too but are not put in `objects`. The two searches still
      // agree, because both ask for "cars" only.
      obj.category = "tokens";
      auto& t = go.AddComponent<Orn::Level::Token>();
      t.lengthOrRadius = (p1 - p0).magnitude();
      t.width = 12;
      // Comes after the position, rotation, length and width are set, so that it reads their final
      // values.
      t.ReadMatrices();
      tokens.push_back(&t);
      points.push_back((OrnVector3(p0) + OrnVector3(p1)) * 0.5f);
    }
    // A second pass, since a piece can only be linked once its successor exists. The modulo closes
    // the loop: piece 199 leads to piece 0.
    for (int i = 0; i < n; ++i) {
      tokens[i]->nextLinks.emplace_back(tokens[(i + 1) % n]);
      tokens[(i + 1) % n]->prevLinks.emplace_back(tokens[i]);
    }
    manager = &engine::GameObject::Create("Tokens").AddComponent<Orn::Level::TokensManager>();
  }

  // Callers pass an ever-growing counter, which wraps round the 256 queries. The mask -1 has every
  // layer bit set, so only category and bounds narrow the result.
  size_t QuadTree(size_t i) const {
    return root->Query(queries[i % queries.size()], "cars", -1).size();
  }
  // Applies the same category and bounds test to every object. It collects the matches instead of
  // just counting them, so the scan also pays for building a result list.
  size_t BruteForce(size_t i) const {
    const OrnBounds& q = queries[i % queries.size()];
    std::vector<LevelObject*> out;
    for (auto* o : objects)
      if (o->Category() == "cars" && q.Intersects(o->Bounds())) out.push_back(o);
    return out.size();
  }
};

// Built on the first call and shared from then on, so the benchmarks and the checks in main all
// use one world and its cost falls outside their timed loops.
LevelFixture& Level() {
  static LevelFixture f;
  return f;
}

void BM_LevelQuery_QuadTree(benchmark::State& state) {
  auto& f = Level();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.QuadTree(i++));
}
BENCHMARK(BM_LevelQuery_QuadTree)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_LevelQuery_BruteForce(benchmark::State& state) {
  auto& f = Level();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.BruteForce(i++));
}
BENCHMARK(BM_LevelQuery_BruteForce)->Repetitions(9)->ReportAggregatesOnly(true);

LevelFixture& Track() {
  return Level();
}

void BM_GetToken_WithStartToken(benchmark::State& state) {
  auto& f = Track();
  size_t i = 0;
  Orn::Level::TokensManager::TokenHit hit;
  for (auto _ : state) {
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero: for
    // k = 0 the start token is (0 + 200 - 1) % 200 = 199.
    size_t k = i++ % f.points.size();
    // As a car tracked frame to frame: the previous piece is the start.
    bool found = f.manager->GetToken(f.points[k],
                                     f.tokens[(k + f.tokens.size() - 1) % f.tokens.size()], hit);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_GetToken_WithStartToken)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_GetToken_WithoutStartToken(benchmark::State& state) {
  auto& f = Track();
  size_t i = 0;
  Orn::Level::TokensManager::TokenHit hit;
  for (auto _ : state) {
    // The same points as above, but with no hint of where the last one was found.
    bool found = f.manager->GetToken(f.points[i++ % f.points.size()], hit);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_GetToken_WithoutStartToken)->Repetitions(9)->ReportAggregatesOnly(true);

// Median nanoseconds per call over `rounds` rounds of `calls` calls.
template <class F>
double MedianNs(F&& fn, int rounds = 15, int calls = 2000) {
  std::vector<double> ns;
  // Sums the results of all calls and is handed to DoNotOptimize below, so the compiler cannot
  // drop the calls being timed.
  size_t sink = 0;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    for (int c = 0; c < calls; ++c) sink += fn(static_cast<size_t>(c));
    auto t1 = std::chrono::steady_clock::now();
    // One average per round; taking the median of these keeps a few disturbed rounds from shifting
    // the figure.
    ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / calls);
  }
  benchmark::DoNotOptimize(sink);
  std::sort(ns.begin(), ns.end());
  // The middle of 15 rounds is ns[7]; an even count gives the upper of the two middle values.
  // `rounds` must be at least 1, or there is nothing to index.
  return ns[ns.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  auto& level = Level();
  // Compares the number of matches for all 256 queries before any ratio is printed, since a
  // speed-up means nothing if the answers differ. A mismatch ends the program with code 1.
  for (size_t i = 0; i < level.queries.size(); ++i)
    if (level.QuadTree(i) != level.BruteForce(i)) {
      std::fprintf(stderr, "quadtree and brute force disagree on query %zu\n", i);
      return 1;
    }
  double quad = MedianNs([&](size_t i) { return level.QuadTree(i); });
  // A scan visits all 10,000 objects, so 200 calls a round are used instead of 2,000 to keep the
  // run short. These cover queries 0 to 199.
  double brute = MedianNs([&](size_t i) { return level.BruteForce(i); }, 15, 200);
  // The target is only printed: a lower ratio does not change the exit code.
  std::printf(
      "LevelRoot::Query, %d objects, 1%% boxes: quadtree %.0f ns, brute force %.0f ns, "
      "ratio %.1fx (target >= 10x)\n",
      kObjects, quad, brute, brute / quad);
  auto& track = Track();
  Orn::Level::TokensManager::TokenHit hit;
  size_t n = track.tokens.size();
  // Uses the preceding piece as the start, as in the benchmark above. The bool becomes a size_t so
  // that MedianNs can add it up.
  double withStart = MedianNs([&](size_t i) {
    return size_t(track.manager->GetToken(track.points[i % n], track.tokens[(i + n - 1) % n], hit));
  });
  double without =
      MedianNs([&](size_t i) { return size_t(track.manager->GetToken(track.points[i % n], hit)); });
  std::printf(
      "TokensManager::GetToken, %zu-token loop: with start token %.0f ns, without %.0f ns, "
      "ratio %.1fx\n",
      n, withStart, without, without / withStart);
  benchmark::Shutdown();
  return 0;
}
