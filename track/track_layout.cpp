/*
 * Builds a closed road from a list of pieces and answers questions about places on it. Lay runs
 * its steps in a fixed order and stops at the first error: placing fills the pieces and the loop
 * length that the later checks, the racing line and the lookups read. At goes from a distance to a
 * pose, and Locate goes from a ground point back to a distance and offset. Height plays no part in
 * the geometry: pieces lie at y = 0 and points are flattened before measuring.
 */
#include "track/track_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Orn::Level {

using engine::Mathf::Deg2Rad;
using engine::Mathf::Rad2Deg;
using engine::Vector3;

namespace {

// Centre-line samples for the whole-loop checks, metres apart.
constexpr float kCheckStep = 2;

std::string Metres(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// A point's place on a curve: degrees swept from the start (negative before it, beyond the
// arc's angle after it) and its offset to the right of the centre line.
void OnArc(const PlacedPiece& p, Vector3 point, float& sweptDeg, float& lateral) {
  const float s = p.piece.turn;
  Vector3 v = Flat(point - p.centre);
  float r = v.magnitude();
  // The centre line's point at heading h lies at centre - s * R * right(h).
  float h = std::atan2(s * v.z, -s * v.x) * Rad2Deg;
  // The swept angle is brought into a full-turn window centred on the middle of the arc, so a
  // point outside the arc is reported beyond the nearer end. For a 90 degree arc the window starts
  // at -135: a raw angle of 350 becomes -10, just before the start.
  float a = p.piece.angle;
  float lo = a / 2 - 180;
  float swept = std::fmod(s * (h - p.startHeading) - lo, 360.0f);
  if (swept < 0) swept += 360;
  sweptDeg = swept + lo;
  // A right turn has its centre on the right, so a point closer to it than the radius has a
  // positive offset; the sign flips for a left turn.
  lateral = s * (p.piece.radius - r);
}

}  // namespace

Vector3 HeadingForward(float headingDeg) {
  float h = headingDeg * Deg2Rad;
  return {std::sin(h), 0, std::cos(h)};
}

// The forward direction of heading + 90: +x at heading 0, -z at heading 90.
Vector3 HeadingRight(float headingDeg) {
  float h = headingDeg * Deg2Rad;
  return {std::cos(h), 0, -std::sin(h)};
}

TrackLayoutResult TrackLayout::Lay(TrackDescription description) {
  TrackLayoutResult out;
  TrackLayout layout;
  layout.description_ = std::move(description);
  std::string error = layout.Place();
  if (error.empty()) error = layout.CheckSelfOverlap();
  if (error.empty()) error = layout.CheckPlacements();
  if (error.empty()) {
    layout.LayRacingLine();
    error = layout.CheckRacingLine();
  }
  // A refusal carries only the message; the partly built layout is dropped.
  if (!error.empty()) {
    out.error = error;
    return out;
  }
  out.layout = std::move(layout);
  return out;
}

// Walks a position, heading and distance through the pieces, each starting where the last one
// ended, then measures how far the walk finished from its start.
std::string TrackLayout::Place() {
  const TrackDescription& d = description_;
  // Summed in double: a loop of a few dozen pieces should close to the millimetre.
  double x = d.startPosition.x, z = d.startPosition.z, heading = d.startHeading, distance = 0;
  // Room needed on the inside of a curve beyond the road edge, so that the inner barrier does not
  // shrink to nothing at the centre. A 10 m road with 4 m of run-off needs a radius above 5 + 4 +
  // 0.6 + 0.5 = 10.1 m.
  const float edge = d.runoff + kBarrierThickness + 0.5f;
  for (size_t i = 0; i < d.pieces.size(); ++i) {
    const TrackPiece& piece = d.pieces[i];
    PlacedPiece p;
    p.piece = piece;
    p.start = {static_cast<float>(x), 0, static_cast<float>(z)};
    p.startHeading = static_cast<float>(heading);
    p.startDistance = static_cast<float>(distance);
    p.length = piece.Length();
    double h = heading * Deg2Rad;
    if (piece.kind == PieceKind::Straight) {
      x += std::sin(h) * piece.length;
      z += std::cos(h) * piece.length;
    } else {
      if (piece.radius <= piece.width / 2 + edge)
        return "piece " + std::to_string(i + 1) + ": a curve of radius " + Metres(piece.radius) +
               " m is too tight for a road " + Metres(piece.width) + " m wide with " +
               Metres(d.runoff) + " m of run-off";
      double s = piece.turn, r = piece.radius;
      // The centre lies one radius to the right of the start for a right turn, to the left for a
      // left one. From the origin at heading 0, a right turn of radius 20 through 90 degrees has
      // its centre at x 20, z 0 and ends at x 20, z 20.
      double cx = x + std::cos(h) * s * r, cz = z - std::sin(h) * s * r;
      p.centre = {static_cast<float>(cx), 0, static_cast<float>(cz)};
      heading += s * piece.angle;
      double e = heading * Deg2Rad;
      x = cx - std::cos(e) * s * r;
      z = cz + std::sin(e) * s * r;
    }
    distance += p.length;
    pieces_.push_back(p);
  }
  length_ = static_cast<float>(distance);
  closureGap_ = static_cast<float>(std::hypot(x - d.startPosition.x, z - d.startPosition.z));
  // A simple loop ends a full turn away from its first heading, so the gap must be the shortest
  // angle between the two, not their plain difference.
  headingGap_ = std::fabs(engine::Mathf::DeltaAngle(static_cast<float>(heading), d.startHeading));
  if (closureGap_ > kClosureTolerance || headingGap_ > kHeadingTolerance)
    return "the loop does not close: its last piece ends " + Metres(closureGap_) +
           " m from the start of the first, " + Metres(headingGap_) + " degrees off its heading";

  bounds_ = engine::Bounds(d.startPosition, Vector3::zero());
  // At relies on length_ and the complete pieces_, so the bounds can only be gathered here, after
  // the walk.
  for (float s = 0; s < length_; s += kCheckStep) {
    RoadPose pose = At(s);
    float reach = pose.halfWidth + d.runoff + kBarrierThickness;
    bounds_.Encapsulate(pose.position + pose.right() * reach);
    bounds_.Encapsulate(pose.position - pose.right() * reach);
  }
  return "";
}

float TrackLayout::Wrap(float distance) const {
  if (length_ <= 0) return 0;
  float w = std::fmod(distance, length_);
  if (w < 0) w += length_;
  // A tiny negative remainder plus length_ can round to length_ itself, which lies outside the
  // range from 0 up to but not including length_. An ordinary case: -10 on a 1000 m loop gives
  // 990.
  return w >= length_ ? 0 : w;
}

RoadPose TrackLayout::PoseOnPiece(int index, float along) const {
  const PlacedPiece& p = pieces_[static_cast<size_t>(index)];
  RoadPose pose;
  pose.piece = index;
  pose.along = along;
  pose.halfWidth = p.piece.width / 2;
  if (p.piece.kind == PieceKind::Straight) {
    pose.heading = p.startHeading;
    pose.position = p.start + HeadingForward(p.startHeading) * along;
  } else {
    const float s = p.piece.turn;
    // Arc length over radius is the swept angle in radians. The position then follows from the
    // heading alone, one radius from the centre.
    pose.heading = p.startHeading + s * (along / p.piece.radius) * Rad2Deg;
    pose.position = p.centre - HeadingRight(pose.heading) * (s * p.piece.radius);
  }
  return pose;
}

RoadPose TrackLayout::At(float distance) const {
  float w = Wrap(distance);
  // Finds the first piece starting beyond w; the one before it holds w. A distance exactly on a
  // joint therefore belongs to the piece that starts there.
  auto it = std::upper_bound(pieces_.begin(), pieces_.end(), w,
                             [](float v, const PlacedPiece& p) { return v < p.startDistance; });
  int index = static_cast<int>(it - pieces_.begin()) - 1;
  index = std::clamp(index, 0, static_cast<int>(pieces_.size()) - 1);
  const PlacedPiece& p = pieces_[static_cast<size_t>(index)];
  // Start distances are rounded from a double sum, so the remainder may slightly exceed the
  // piece's length.
  return PoseOnPiece(index, std::min(w - p.startDistance, p.length));
}

Vector3 TrackLayout::PointAt(float distance, float lateral) const {
  RoadPose pose = At(distance);
  return pose.position + pose.right() * lateral;
}

std::optional<RoadSpot> TrackLayout::Locate(Vector3 point, float tolerance) const {
  std::optional<RoadSpot> best;
  constexpr float kEnds = 0.01f;  // pieces abut: a point on a joint belongs to both
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const PlacedPiece& p = pieces_[i];
    float along, lateral;
    if (p.piece.kind == PieceKind::Straight) {
      Vector3 local = Flat(point - p.start);
      along = Vector3::Dot(local, HeadingForward(p.startHeading));
      lateral = Vector3::Dot(local, HeadingRight(p.startHeading));
    } else {
      float swept;
      OnArc(p, point, swept, lateral);
      along = swept * Deg2Rad * p.piece.radius;
    }
    if (along < -kEnds || along > p.length + kEnds) continue;
    if (std::fabs(lateral) > p.piece.width / 2 + tolerance) continue;
    // On equal offsets the earlier piece is kept.
    if (best && std::fabs(best->lateral) <= std::fabs(lateral)) continue;
    best = RoadSpot{static_cast<int>(i),
                    Wrap(p.startDistance + std::clamp(along, 0.0f, p.length)), lateral};
  }
  return best;
}

float TrackLayout::DistanceFromCentre(Vector3 point) const {
  float best = engine::Mathf::Infinity;
  for (const PlacedPiece& p : pieces_) {
    float d;
    if (p.piece.kind == PieceKind::Straight) {
      Vector3 f = HeadingForward(p.startHeading);
      float along = std::clamp(Vector3::Dot(Flat(point - p.start), f), 0.0f, p.length);
      d = Flat(point - (p.start + f * along)).magnitude();
    } else {
      float swept, lateral;
      OnArc(p, point, swept, lateral);
      // Beside the arc the nearest centre-line point lies along the radius; past either end it is
      // that end or the other, whichever is closer.
      if (swept >= 0 && swept <= p.piece.angle) {
        d = std::fabs(lateral);
      } else {
        // The index is worked out from the address of p, so the loop must bind references to the
        // elements of pieces_, not copies.
        Vector3 end = PoseOnPiece(static_cast<int>(&p - pieces_.data()), p.length).position;
        d = std::min(Flat(point - p.start).magnitude(), Flat(point - end).magnitude());
      }
    }
    best = std::min(best, d);
  }
  return best;
}

// Compares every pair of centre-line samples, so the work grows with the square of the loop's
// length.
std::string TrackLayout::CheckSelfOverlap() const {
  struct Sample {
    Vector3 position;
    float distance, halfWidth;
    int piece;
  };
  std::vector<Sample> samples;
  for (float s = 0; s < length_; s += kCheckStep) {
    RoadPose pose = At(s);
    samples.push_back({pose.position, s, pose.halfWidth, pose.piece});
  }
  const float roadside = 2 * (description_.runoff + kBarrierThickness);
  for (size_t i = 0; i < samples.size(); ++i)
    for (size_t j = i + 1; j < samples.size(); ++j) {
      const Sample &a = samples[i], &b = samples[j];
      // The shorter way round: samples at 10 m and 990 m of a 1000 m loop are 20 m apart, not 980.
      float apart = std::min(b.distance - a.distance, length_ - (b.distance - a.distance));
      // Two 10 m wide stretches with 4 m of run-off need 5 + 5 + 9.2 = 19.2 m between centre
      // lines, and pairs up to about 30.2 m apart along the road are skipped.
      float needed = a.halfWidth + b.halfWidth + roadside;
      // Nearer along the road than this, two points may be close without overlapping: a
      // hairpin's two sides are one diameter apart after half a turn.
      if (apart <= needed * engine::Mathf::PI / 2) continue;
      float gap = Flat(a.position - b.position).magnitude();
      if (gap < needed)
        return "the road runs into itself: at " + Metres(a.distance) + " m (piece " +
               std::to_string(a.piece + 1) + ") it comes within " + Metres(gap) +
               " m of the road at " + Metres(b.distance) + " m (piece " +
               std::to_string(b.piece + 1) + ")";
    }
  return "";
}

std::string TrackLayout::CheckPlacements() const {
  const TrackDescription& d = description_;
  if (d.startLine >= length_)
    return "the start line at " + Metres(d.startLine) + " m lies beyond the loop's " +
           Metres(length_) + " m";
  for (float trap : d.speedTraps)
    if (trap >= length_)
      return "the speed trap at " + Metres(trap) + " m lies beyond the loop's " +
             Metres(length_) + " m";
  for (const LineHint& h : d.lineHints)
    if (h.distance >= length_)
      return "the racing line hint at " + Metres(h.distance) + " m lies beyond the loop's " +
             Metres(length_) + " m";
  for (size_t i = 0; i < d.landmarks.size(); ++i) {
    const Landmark& m = d.landmarks[i];
    if (m.distance >= length_)
      return "landmark " + std::to_string(i + 1) + " lies beyond the loop's " + Metres(length_) +
             " m";
    Vector3 at = PointAt(m.distance, m.lateral);
    // The tolerance widens the road to the outer face of its barriers, and the search covers the
    // whole loop, so a landmark set beside one piece is also refused for standing on another.
    if (Locate(at, d.runoff + kBarrierThickness))
      return "landmark " + std::to_string(i + 1) + " (" + m.kind +
             ") stands on the road or its barriers";
  }
  return "";
}

void TrackLayout::LayRacingLine() {
  const TrackDescription& d = description_;
  // The step is fitted to a whole number of nodes, so the last one is a full step from the first:
  // 1000 m at 6 m spacing gives 167 nodes about 5.99 m apart.
  const int n = std::max(8, static_cast<int>(std::lround(length_ / d.pathSpacing)));
  const float step = length_ / static_cast<float>(n);
  std::vector<RoadPose> stations;
  for (int i = 0; i < n; ++i) stations.push_back(At(static_cast<float>(i) * step));
  std::vector<float> lateral(static_cast<size_t>(n), 0.0f);
  std::vector<int> pinned(static_cast<size_t>(n), 0);
  for (const LineHint& h : d.lineHints) {
    // A hint near the loop's end can round to n, which is node 0 again. When two hints round to
    // the same node, the later one wins.
    size_t at = static_cast<size_t>(std::lround(h.distance / step)) % static_cast<size_t>(n);
    pinned[at] = 1;
    lateral[at] = h.lateral;
  }
  auto point = [&](int i) {
    const RoadPose& s = stations[static_cast<size_t>(i)];
    return s.position + s.right() * lateral[static_cast<size_t>(i)];
  };
  // Each pass moves every node half way towards the midpoint of its neighbours, then back
  // inside the road: the line straightens, cutting towards the inside of the corners.
  std::vector<float> next(lateral.size());
  for (int pass = 0; pass < d.lineSmoothing; ++pass) {
    for (int i = 0; i < n; ++i) {
      size_t k = static_cast<size_t>(i);
      if (pinned[k]) {
        next[k] = lateral[k];
        continue;
      }
      Vector3 mid = (point((i + n - 1) % n) + point((i + 1) % n)) * 0.5f;
      Vector3 moved = (point(i) + mid) * 0.5f;
      const RoadPose& s = stations[k];
      // A margin wider than half the road gives 0, which holds the node on the centre line.
      float limit = std::max(0.0f, s.halfWidth - d.lineMargin);
      // Only the sideways part of the move is kept, so a node slides across the road and its
      // distance along the loop stays i * step.
      next[k] = std::clamp(Vector3::Dot(moved - s.position, s.right()), -limit, limit);
    }
    // Each pass reads only the previous pass's offsets, so the order of the nodes does not matter.
    // The point lambda holds lateral by reference and sees the new values after the swap.
    lateral.swap(next);
  }
  racingLine_.clear();
  lineDistances_.clear();
  for (int i = 0; i < n; ++i) {
    racingLine_.push_back(point(i));
    lineDistances_.push_back(static_cast<float>(i) * step);
  }
}

// Pinned nodes take their hint's offset without clamping, so a hint wider than the road is caught
// here.
std::string TrackLayout::CheckRacingLine() const {
  for (size_t i = 0; i < racingLine_.size(); ++i)
    if (!Locate(racingLine_[i]))
      return "racing line node " + std::to_string(i) + " (at " + Metres(lineDistances_[i]) +
             " m) lies off the road";
  return "";
}

// The pose stays on the centre line and the sideways offset is handed back separately, if asked
// for. At wraps distances behind the loop's start: with the start line at 10 m on a 1000 m loop,
// slot 3 is 29 m back, at 981 m, and on a 10 m road its offset is +2.5 m.
RoadPose TrackLayout::GridSlot(int slot, float* lateral) const {
  RoadPose pose = At(description_.startLine - (kGridFront + static_cast<float>(slot) * kGridStep));
  if (lateral) *lateral = (slot % 2 == 0 ? -0.5f : 0.5f) * pose.halfWidth;
  return pose;
}

}  // namespace Orn::Level
