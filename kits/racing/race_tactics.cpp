#include "kits/racing/race_tactics.h"

#include <algorithm>
#include <cmath>

namespace racing {

namespace {

// From a to b along a closed line, in (-L/2, L/2].
float Gap(float a, float b, float lap) {
  float d = std::fmod(b - a, lap);
  if (d > lap / 2) d -= lap;
  if (d <= -lap / 2) d += lap;
  return d;
}

}  // namespace

std::vector<TacticsOrder> PlanTactics(const std::vector<TacticsCar>& cars, float lap,
                                      const TacticsTuning& t) {
  std::vector<TacticsOrder> orders(cars.size());
  if (lap <= 0) return orders;
  const int n = static_cast<int>(cars.size());
  for (int i = 0; i < n; ++i) {
    const TacticsCar& me = cars[i];
    if (!me.driven || !me.onTrack) continue;
    TacticsOrder& order = orders[i];
    const float lo = -std::max(0.0f, std::min(t.maxOffset, me.roomLeft - t.edgeMargin));
    const float hi = std::max(0.0f, std::min(t.maxOffset, me.roomRight - t.edgeMargin));
    const float reach = t.lookAhead + std::max(0.0f, me.speed);
    const float keep = t.followGap + 0.3f * std::max(0.0f, me.speed);

    // Every car ahead in its lane sets how fast it may close in: it keeps its distance.
    // The nearest one in its path (its lane, or the line it would go back to) that it is
    // catching is the one to pass.
    int ahead = -1;
    float aheadGap = 0;
    for (int j = 0; j < n; ++j) {
      const TacticsCar& other = cars[j];
      if (j == i || !other.onTrack) continue;
      float gap = Gap(me.along, other.along, lap);
      if (gap <= 0 || gap > reach) continue;
      bool inLane = std::fabs(other.lateral - me.lateral) < t.laneWidth;
      if (inLane && gap < keep + 10)
        order.speedCap =
            std::min(order.speedCap, std::max(0.0f, other.speed + (gap - keep) * 0.6f));
      bool inPath = inLane || std::fabs(other.lateral) < t.laneWidth;
      bool catching = me.speed - other.speed > 0.3f || gap < keep;
      if (inPath && catching && (ahead < 0 || gap < aheadGap)) {
        ahead = j;
        aheadGap = gap;
      }
    }
    // A lane is free when no other car is in it from beside this one to past the one ahead.
    auto laneFree = [&](float lateral) {
      for (int j = 0; j < n; ++j) {
        if (j == i || j == ahead || !cars[j].onTrack) continue;
        float gap = Gap(me.along, cars[j].along, lap);
        if (gap > -t.alongside && gap < aheadGap + 10 &&
            std::fabs(cars[j].lateral - lateral) < t.laneWidth)
          return false;
      }
      return true;
    };
    if (ahead >= 0) {
      const TacticsCar& other = cars[ahead];
      // A pass under way keeps to its side; a new one takes the outside of a bend, else the
      // side away from the other car.
      float side = other.lateral > 0 ? -1.0f : 1.0f;
      if (std::fabs(me.offset) > 0.5f)
        side = me.offset > other.lateral ? 1.0f : -1.0f;
      else if (std::fabs(me.bend) > 1 / t.bendRadius)
        side = me.bend > 0 ? -1.0f : 1.0f;
      for (float s : {side, -side}) {
        float want = std::clamp(other.lateral + s * t.passOffset, lo, hi);
        if (std::fabs(want - other.lateral) >= t.laneWidth && laneFree(want)) {
          order.targetOffset = want;
          break;
        }
      }
    }

    // Room for a car alongside.
    for (int j = 0; j < n; ++j) {
      const TacticsCar& other = cars[j];
      if (j == i || !other.onTrack) continue;
      if (std::fabs(Gap(me.along, other.along, lap)) > t.alongside) continue;
      float across = me.lateral - other.lateral;
      if (std::fabs(across) >= t.laneWidth) continue;
      float away = across > 0 || (across == 0 && i < j) ? 1.0f : -1.0f;
      order.targetOffset = std::clamp(other.lateral + away * t.passOffset, lo, hi);
    }
  }
  return orders;
}

}  // namespace racing
