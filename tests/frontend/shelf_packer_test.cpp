// Lines of text share one texture: the room each gets must never overlap another's, freed room
// must be found again, and what does not fit must be refused rather than squeezed in.
#include "frontend/shelf_packer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using frontend::PackedSpot;
using frontend::ShelfPacker;

struct Placed {
  PackedSpot spot;
  int width, height;
};

bool Overlap(const Placed& a, const Placed& b) {
  return a.spot.x < b.spot.x + b.width && b.spot.x < a.spot.x + a.width &&
         a.spot.y < b.spot.y + b.height && b.spot.y < a.spot.y + a.height;
}

TEST(ShelfPackerTest, PlacesFreesAndRefuses) {
  // Each step places (width, height) or, with a negative width, frees the step it names.
  struct Step {
    int width, height;
    bool fits;
    int x = -1, y = -1;  // where it must land, when it matters
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"one height shares a row", {{40, 10, true, 0, 0}, {40, 10, true, 40, 0}}},
      {"another height opens a row", {{40, 10, true, 0, 0}, {40, 12, true, 0, 10}}},
      {"a full row opens another", {{60, 10, true, 0, 0}, {60, 10, true, 0, 10}}},
      {"wider than the area", {{101, 10, false}}},
      {"taller than what is left", {{10, 60, true}, {10, 41, false}}},
      {"freed room is taken again",
       {{30, 10, true, 0, 0}, {30, 10, true, 30, 0}, {-1, 0, true}, {30, 10, true, 0, 0}}},
      {"freed neighbours join",
       {{30, 10, true, 0, 0},
        {30, 10, true, 30, 0},
        {30, 10, true, 60, 0},
        {-1, 0, true},
        {-2, 0, true},
        {60, 10, true, 0, 0}}},
  };
  for (const Case& c : cases) {
    ShelfPacker packer(100, 100);
    std::vector<Placed> placed;
    for (const Step& s : c.steps) {
      if (s.width < 0) {
        const Placed& p = placed[static_cast<size_t>(-s.width - 1)];
        packer.Free(p.spot, p.width, p.height);
        placed.push_back({{-1000, -1000}, 0, 0});  // keeps the step numbers
        continue;
      }
      auto spot = packer.Place(s.width, s.height);
      ASSERT_EQ(spot.has_value(), s.fits) << c.what;
      if (!spot) {
        placed.push_back({{-1000, -1000}, 0, 0});
        continue;
      }
      if (s.x >= 0) {
        EXPECT_EQ(spot->x, s.x) << c.what;
      }
      if (s.y >= 0) {
        EXPECT_EQ(spot->y, s.y) << c.what;
      }
      placed.push_back({*spot, s.width, s.height});
    }
  }
}

TEST(ShelfPackerTest, NothingPlacedOverlapsThroughLongUse) {
  // Lines come and go as a running game's labels do, a few heights, many widths.
  ShelfPacker packer(256, 128);
  std::minstd_rand random(7);
  std::vector<Placed> live;
  for (int step = 0; step < 4000; ++step) {
    if (!live.empty() && random() % 3 == 0) {
      size_t i = random() % live.size();
      packer.Free(live[i].spot, live[i].width, live[i].height);
      live.erase(live.begin() + static_cast<long>(i));
      continue;
    }
    const int heights[] = {9, 14, 20};
    Placed p{{}, 5 + static_cast<int>(random() % 80), heights[random() % 3]};
    auto spot = packer.Place(p.width, p.height);
    if (!spot) continue;
    p.spot = *spot;
    ASSERT_GE(p.spot.x, 0);
    ASSERT_LE(p.spot.x + p.width, 256);
    ASSERT_GE(p.spot.y, 0);
    ASSERT_LE(p.spot.y + p.height, 128);
    for (const Placed& other : live) ASSERT_FALSE(Overlap(p, other)) << "step " << step;
    live.push_back(p);
  }
  packer.Clear();
  auto first = packer.Place(256, 128);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->x, 0);
  EXPECT_EQ(first->y, 0);
}

}  // namespace
