/*
 * Decides where scenery goes without building it. Landmarks are entered first and untested, so the
 * rules' objects have to give way to them; then each rule is walked along the loop, side by side,
 * and candidates too near a centre line or an earlier object are dropped. All draws come from one
 * sequence seeded by the track, so one more or one fewer shifts every later placement.
 */
#include "race/scenery_placement.h"

#include <algorithm>
#include <cmath>

namespace track_scenery {

using engine::Vector3;
using Orn::Level::TrackLayout;

namespace {

// The widest the road gets: what a point must keep from every centre line to stay clear.
float WidestHalf(const TrackLayout& layout) {
  float widest = 0;
  for (const auto& p : layout.pieces()) widest = std::max(widest, p.piece.width / 2);
  return widest;
}

// Compares circles on the ground, ignoring height. Touching is allowed: footprints of 3 and 2 m
// pass at exactly 5 m.
bool Overlaps(const std::vector<PlacedScenery>& placed, Vector3 at, float footprint) {
  for (const PlacedScenery& p : placed) {
    float dx = p.at.position.x - at.x, dz = p.at.position.z - at.z;
    float reach = p.footprint + footprint;
    if (dx * dx + dz * dz < reach * reach) return true;
  }
  return false;
}

}  // namespace

std::vector<PlacedScenery> PlaceScenery(const TrackLayout& layout) {
  const auto& d = layout.description();
  std::vector<PlacedScenery> placed;
  const float barrierBack = d.runoff + TrackLayout::kBarrierThickness;
  // Takes the widest road because the nearest centre line may belong to a different piece from the
  // one the object was set beside.
  const float keepOut = WidestHalf(layout) + barrierBack + kClearance;

  for (const auto& m : d.landmarks) {
    auto pose = layout.At(m.distance);
    PlacedScenery p;
    p.kind = m.kind;
    p.at.position = pose.position + pose.right() * m.lateral;
    p.at.yaw = pose.heading + m.heading;
    p.at.size = m.size;
    p.at.color = m.color;
    p.footprint = SceneryFootprint(m.kind, m.size);
    placed.push_back(p);
  }

  SceneryRandom random(d.scenerySeed);
  for (const auto& rule : d.scenery) {
    for (int side : {-1, 1}) {
      // 0 means both sides; -1 or 1 keeps just that one.
      if (rule.sides != 0 && rule.sides != side) continue;
      // Steps vary by 30%: a spacing of 20 gives 14 to 26 m. The spacing must be above zero for
      // the walk to advance.
      for (float s = random.Range(0, rule.spacing); s < layout.length();
           s += rule.spacing * random.Range(0.7f, 1.3f)) {
        float size = random.Range(rule.sizeMin, rule.sizeMax);
        float footprint = SceneryFootprint(rule.kind, size);
        auto pose = layout.At(s);
        // Adding the footprint makes the object's edge, not its centre, keep the distance.
        float out = pose.halfWidth + barrierBack + kClearance + footprint +
                    random.Range(rule.distanceMin, rule.distanceMax);
        Vector3 at = pose.position + pose.right() * (side * out);
        // The inside of a bend, or another part of the loop, may come nearer than the road
        // it was set beside.
        if (layout.DistanceFromCentre(at) < keepOut + footprint) continue;
        if (Overlaps(placed, at, footprint)) continue;
        PlacedScenery p;
        p.kind = rule.kind;
        p.at.position = at;
        // Buildings and fences line up with the road; the rest turn any way.
        bool aligned = rule.kind == "building" || rule.kind == "fence" || rule.kind == "hut" ||
                       rule.kind == "lamp" || rule.kind == "grandstand";
        // On the left the half turn makes the model's +x point away from the road, as it already
        // does on the right.
        p.at.yaw = aligned ? pose.heading + (side < 0 ? 180.0f : 0.0f) : random.Range(0, 360);
        p.at.size = size;
        p.at.color = rule.colors.empty()
                         ? engine::Color(0.5f, 0.5f, 0.5f, 1)
                         : rule.colors[static_cast<size_t>(random.Below(
                               static_cast<int>(rule.colors.size())))];
        p.footprint = footprint;
        placed.push_back(p);
      }
    }
  }
  return placed;
}

}  // namespace track_scenery
