/*
 * Builds a closed chain of segments once, then answers queries by distance along it. The
 * constructor cleans the points and fills start_, the running distance at each, which the position
 * and heading queries search after wrapping their argument into one lap. Project goes the other
 * way, from a point in space to a distance, and the segment it returns can serve as the next
 * call's hint.
 */
#include "kits/vehicle/racing_line.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

using namespace engine;

RacingLine::RacingLine(std::vector<Vector3> points) {
  for (const Vector3& p : points)
    if (points_.empty() || Vector3::Distance(points_.back(), p) > 1e-3f) points_.push_back(p);
  // The loop joins last to first by itself, so a closing copy of the first point would add a
  // segment of no length.
  while (points_.size() > 1 && Vector3::Distance(points_.back(), points_.front()) <= 1e-3f)
    points_.pop_back();
  if (points_.size() < 2) {
    points_.clear();
    return;
  }
  start_.resize(points_.size());
  float at = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    start_[i] = at;
    at += Vector3::Distance(points_[i], points_[(i + 1) % points_.size()]);
  }
  length_ = at;
}

// fmod keeps the sign, so a negative remainder is moved up one lap: with a length of 30, -5
// becomes 25.
float RacingLine::Wrap(float d) const {
  if (length_ <= 0) return 0;
  d = std::fmod(d, length_);
  return d < 0 ? d + length_ : d;
}

// Needs a wrapped distance and start_ ascending. With starts 0, 10 and 25, a distance of 10 finds
// 25 as the first greater entry and steps back to segment 1.
int RacingLine::SegmentAt(float d) const {
  auto it = std::upper_bound(start_.begin(), start_.end(), d);
  return static_cast<int>(it - start_.begin()) - 1;
}

Vector3 RacingLine::PointAt(float distance) const {
  if (empty()) return {};
  float d = Wrap(distance);
  int i = std::max(0, SegmentAt(d));
  const Vector3& a = points_[i];
  const Vector3& b = points_[(i + 1) % points_.size()];
  float len = Vector3::Distance(a, b);
  return len > 0 ? Vector3::LerpUnclamped(a, b, (d - start_[i]) / len) : a;
}

Vector3 RacingLine::DirectionAt(float distance) const {
  if (empty()) return Vector3::forward();
  int i = std::max(0, SegmentAt(Wrap(distance)));
  return (points_[(i + 1) % points_.size()] - points_[i]).normalized();
}

// One over the radius of the circle through three points, from their flat cross product. Going 1
// forward then 1 right gives a cross of -1 and sides 1, 1 and 1.414, hence +1.414.
float RacingLine::CurvatureAt(float distance, float span) const {
  if (empty()) return 0;
  Vector3 a = PointAt(distance - span), b = PointAt(distance), c = PointAt(distance + span);
  Vector3 ab{b.x - a.x, 0, b.z - a.z}, bc{c.x - b.x, 0, c.z - b.z}, ac{c.x - a.x, 0, c.z - a.z};
  float cross = ab.x * bc.z - ab.z * bc.x;  // > 0 turning left in this frame
  float denom = ab.magnitude() * bc.magnitude() * ac.magnitude();
  return denom > 1e-6f ? -2 * cross / denom : 0.0f;
}

Pose RacingLine::PoseAt(float distance) const {
  Vector3 dir = DirectionAt(distance);
  Vector3 flat{dir.x, 0, dir.z};
  return {PointAt(distance),
          Quaternion::LookRotation(flat == Vector3::zero() ? Vector3::forward() : flat)};
}

RacingLine::Projection RacingLine::Project(Vector3 p, int hint, float window) const {
  Projection best;
  if (empty()) return best;
  int n = static_cast<int>(points_.size());
  float bestDist = Mathf::Infinity;
  auto consider = [&](int i) {
    const Vector3& a = points_[i];
    const Vector3& b = points_[(i + 1) % n];
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    float t = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0;
    Vector3 q = a + ab * t;
    float d = (p - q).sqrMagnitude();
    if (d < bestDist) {
      bestDist = d;
      best.point = q;
      best.segment = i;
      best.distance = Wrap(start_[i] + std::sqrt(len2) * t);
      Vector3 dir = ab.normalized();
      Vector3 right{dir.z, 0, -dir.x};
      best.lateral = Vector3::Dot(p - q, right);
    }
  };
  if (hint < 0 || hint >= n) {
    for (int i = 0; i < n; ++i) consider(i);
    return best;
  }
  // Walk out from the hint both ways until the window is used up.
  consider(hint);
  // A segment is tried before its length is counted, so the one that crosses the window is still
  // searched: 15 m segments and a 40 m window give three each way.
  float ahead = 0, behind = 0;
  for (int k = 1; k < n && (ahead < window || behind < window); ++k) {
    int fwd = (hint + k) % n, back = ((hint - k) % n + n) % n;
    if (ahead < window) {
      consider(fwd);
      ahead += Vector3::Distance(points_[fwd], points_[(fwd + 1) % n]);
    }
    if (behind < window) {
      consider(back);
      behind += Vector3::Distance(points_[back], points_[(back + 1) % n]);
    }
  }
  return best;
}

}  // namespace vehicle
