// A closed line through world points, as racers follow it: positions and headings by the
// distance along it (wrapping past the end), how sharply it bends, and the nearest place on
// it to a point.
#pragma once

#include <vector>

#include "kits/vehicle/pose.h"
#include "platform/math.h"

namespace vehicle {

class RacingLine {
 public:
  RacingLine() = default;
  // Points in driving order; the last joins the first. Repeated points are dropped.
  explicit RacingLine(std::vector<engine::Vector3> points);

  bool empty() const { return points_.size() < 2; }
  float length() const { return length_; }
  const std::vector<engine::Vector3>& points() const { return points_; }

  float Wrap(float distance) const;
  engine::Vector3 PointAt(float distance) const;
  engine::Vector3 DirectionAt(float distance) const;  // unit
  // 1/m on the level, over a chord of `span` metres each way; positive turning right.
  float CurvatureAt(float distance, float span = 6) const;
  // On the line, heading along it, upright.
  Pose PoseAt(float distance) const;

  struct Projection {
    float distance = 0;  // along the line
    float lateral = 0;   // m to the right of it (signed)
    engine::Vector3 point;
    int segment = 0;
  };
  // The nearest place on the line. With a `hint` segment only the segments within
  // `window` metres of it are searched.
  Projection Project(engine::Vector3 p, int hint = -1, float window = 40) const;

 private:
  int SegmentAt(float distance) const;
  std::vector<engine::Vector3> points_;
  std::vector<float> start_;  // distance at each point
  float length_ = 0;
};

}  // namespace vehicle
