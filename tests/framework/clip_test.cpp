/*
 * Checks a polygon clipper that returns recipes instead of points: each output vertex lists input
 * indices with weights, so positions or other attributes can be mixed from the original buffer
 * afterwards. A plane keeps the side its normal points to, points on it included. The first tests
 * pin down exact recipes, the append behaviour and the return value on small shapes. The last one
 * compares random clips with a separate point-by-point answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "core/math/orn_clip.h"

namespace {

using Orn::Math::OrnClip;
using Orn::Math::OrnPlane;
using Orn::Math::OrnVector3;
using Orn::Math::OrnVector3Mix;
using Vertex = OrnClip::Vertex;

// Turns a recipe back into a position. The buffer has to be the one given to ClipPolygon, since
// the recipe's indices refer to it.
OrnVector3 Pos(const Vertex& v, const std::vector<OrnVector3>& buf) {
  return v.Sample<OrnVector3, OrnVector3Mix>(buf);
}

TEST(OrnClipTest, WhollyInsideOutsideAndOnThePlane) {
  std::vector<OrnVector3> tri{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  std::vector<OrnPlane> keepPositiveX{OrnPlane({1, 0, 0}, OrnVector3(0, 0, 0))};  // x = 0 on it
  std::vector<Vertex> out{Vertex(99)};  // not cleared: results are appended
  ASSERT_TRUE(OrnClip::ClipPolygon(tri, keepPositiveX, out));
  // One vertex from before plus the three corners. An uncut corner comes back as its own index
  // with weight 1, even when it lies on the plane as corners 0 and 2 do.
  ASSERT_EQ(out.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(out[i + 1].vertexIndices, std::vector<int>{i});
    EXPECT_EQ(out[i + 1].ratios, std::vector<float>{1});
  }
  std::vector<OrnPlane> behind{OrnPlane({1, 0, 0}, OrnVector3(5, 0, 0))};
  // Nothing survives, so the call returns false and leaves the output as it was.
  EXPECT_FALSE(OrnClip::ClipPolygon(tri, behind, out));
  EXPECT_EQ(out.size(), 4u);
  EXPECT_TRUE(OrnClip::ClipPolygon(tri, std::vector<OrnPlane>{}, out));  // no planes: unchanged
  EXPECT_EQ(out.size(), 7u);
}

TEST(OrnClipTest, SquareCutThroughTheMiddle) {
  std::vector<OrnVector3> square{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
  std::vector<OrnPlane> planes{OrnPlane({-1, 0, 0}, OrnVector3(1, 0, 0))};  // keep x <= 1
  std::vector<Vertex> out;
  ASSERT_TRUE(OrnClip::ClipPolygon(square, planes, out));
  ASSERT_EQ(out.size(), 4u);
  // Corners 1 and 2 lie at x = 2 and go. Edges 0-1 and 2-3 are cut halfway, hence the weights of
  // 0.5, and the result keeps the order of the input polygon.
  EXPECT_EQ(out[0].vertexIndices, std::vector<int>{0});
  EXPECT_EQ(out[1].vertexIndices, (std::vector<int>{0, 1}));
  EXPECT_EQ(out[1].ratios, (std::vector<float>{0.5f, 0.5f}));
  EXPECT_EQ(out[2].vertexIndices, (std::vector<int>{2, 3}));
  EXPECT_EQ(out[2].ratios, (std::vector<float>{0.5f, 0.5f}));
  EXPECT_EQ(out[3].vertexIndices, std::vector<int>{3});

  // A second, diagonal plane cuts a merged edge again: four-index recipes.
  planes.push_back(OrnPlane({-1, 0, -1}, OrnVector3(1, 0, 1.5f)));
  // Results are appended, so the vertices of the first clip have to be cleared out.
  out.clear();
  ASSERT_TRUE(OrnClip::ClipPolygon(square, planes, out));
  bool sawFour = false;
  for (auto& v : out) {
    // The new plane keeps x + z <= 2.5 and meets the edge between the two earlier cut points at z
    // = 1.5, three quarters along. Mixing {0, 1} and {2, 3} there gives weights 0.125, 0.125,
    // 0.375 and 0.375, which still sum to 1.
    sawFour |= v.vertexIndices.size() == 4;
    EXPECT_NEAR(std::accumulate(v.ratios.begin(), v.ratios.end(), 0.0f), 1.0f, 1e-5f);
  }
  EXPECT_TRUE(sawFour);
}

TEST(OrnClipTest, OffsetAndCountSelectAPolygonInTheBuffer) {
  std::vector<OrnVector3> buf{{9, 9, 9}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  std::vector<OrnPlane> planes{OrnPlane({0, 0, -1}, OrnVector3(0, 0, 0.5f))};  // z <= 0.5
  std::vector<Vertex> out;
  // Starts at index 1 and takes three corners. The recipes keep counting from the start of the
  // buffer, so index 0 must not turn up in them.
  ASSERT_TRUE(OrnClip::ClipPolygon(buf, planes, out, 1, 3));
  for (auto& v : out)
    for (int i : v.vertexIndices) EXPECT_GE(i, 1);
  EXPECT_EQ(out.size(), 4u);
}

// Many planes around a triangle: the polygon grows beyond twice its corners.
TEST(OrnClipTest, GrowsBeyondTheInputSize) {
  std::vector<OrnVector3> tri{{-10, 0, -10}, {10, 0, -10}, {0, 0, 10}};
  std::vector<OrnPlane> planes;
  for (int i = 0; i < 16; ++i) {
    float a = i * 6.2831853f / 16;
    OrnVector3 n(-std::cos(a), 0, -std::sin(a));
    planes.emplace_back(n, -n * 2.0f);  // keep the disc of radius 2
  }
  std::vector<Vertex> out;
  ASSERT_TRUE(OrnClip::ClipPolygon(tri, planes, out));
  // The triangle's nearest side is about 4.5 from the origin, so none of it remains: the result is
  // the regular 16-sided figure around the disc, with corners at 2 / cos(pi / 16), about 2.04.
  EXPECT_EQ(out.size(), 16u);
  for (auto& v : out)
    EXPECT_NEAR(Pos(v, tri).Magnitude(), 2.0f / std::cos(3.14159265f / 16), 1e-3f);
}

// Property: the clipped polygon covers exactly the points of the input that every plane
// keeps, and every recipe's weights sum to 1.
TEST(OrnClipTest, KeepsExactlyTheHalfPlaneRegion) {
  // A fixed seed repeats the generator's sequence, so the trial number printed on failure leads
  // back to the same case.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  // Signed shoelace area. Its sign gives the winding, which lets the inside test below work for
  // either direction.
  auto area = [](const std::vector<OrnVector3>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      const auto &s = p[i], &t = p[(i + 1) % p.size()];
      a += s.x * t.z - t.x * s.z;
    }
    return a / 2;
  };
  int keptSamples = 0, droppedSamples = 0;
  for (int trial = 0; trial < 300; ++trial) {
    int n = 3 + int(rng() % 6);
    std::vector<OrnVector3> poly;
    float phase = u(rng);
    // Corners spaced evenly on a circle of radius 5 make a convex polygon with 3 to 8 corners,
    // wound so that its inside has positive cross products.
    for (int i = 0; i < n; ++i) {
      float a = phase + i * 6.2831853f / n;
      poly.emplace_back(5 * std::cos(a), 0, 5 * std::sin(a));
    }
    std::vector<OrnPlane> planes;
    for (int k = 0, m = 1 + int(rng() % 4); k < m; ++k)
      planes.emplace_back(OrnVector3(u(rng), u(rng), u(rng)),
                          OrnVector3(3 * u(rng), 0, 3 * u(rng)));
    std::vector<Vertex> out;
    bool kept = OrnClip::ClipPolygon(poly, planes, out);
    std::vector<OrnVector3> clipped;
    for (auto& v : out) {
      EXPECT_NEAR(std::accumulate(v.ratios.begin(), v.ratios.end(), 0.0f), 1.0f, 1e-4f);
      clipped.push_back(Pos(v, poly));
    }
    EXPECT_EQ(kept, !clipped.empty());
    float sign = area(clipped) >= 0 ? 1.0f : -1.0f;
    auto inClipped = [&](OrnVector3 p) {
      // Fewer than three vertices enclose no area, so no sample counts as inside.
      if (clipped.size() < 3) return false;
      for (size_t i = 0; i < clipped.size(); ++i) {
        OrnVector3 e = clipped[(i + 1) % clipped.size()] - clipped[i];
        if (sign * (e.x * (p.z - clipped[i].z) - e.z * (p.x - clipped[i].x)) < 0) return false;
      }
      return true;
    };
    for (int s = 0; s < 200; ++s) {
      OrnVector3 p(5 * u(rng), 0, 5 * u(rng));
      bool inPoly = true, nearEdge = false;
      for (int i = 0; i < n; ++i) {
        OrnVector3 a = poly[i], b = poly[(i + 1) % n], e = b - a;
        // Dividing by the edge length turns the cross product into a distance, so the boundary
        // margin of 1e-3 means the same for short and long edges.
        float c = (e.x * (p.z - a.z) - e.z * (p.x - a.x)) / e.Magnitude();
        inPoly &= c >= 0;
        nearEdge |= std::fabs(c) < 1e-3f;
      }
      bool byPlanes = inPoly;
      for (auto& pl : planes) {
        float d = pl.GetDistanceToPoint(p);
        byPlanes &= d >= 0;
        nearEdge |= std::fabs(d) < 1e-3f;
      }
      if (nearEdge) continue;  // on a boundary: either answer is right
      EXPECT_EQ(inClipped(p), byPlanes) << "trial " << trial;
      (byPlanes ? keptSamples : droppedSamples)++;
    }
  }
  // Without these counts the test could pass while nearly all samples fell on one side. At most
  // 300 * 200 = 60000 are taken.
  EXPECT_GT(keptSamples, 5000);  // both sides were exercised
  EXPECT_GT(droppedSamples, 5000);
}

}  // namespace
