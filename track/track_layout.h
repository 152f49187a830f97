// A track laid out on the ground: its pieces placed end to end from the start pose, checked
// to make a closed loop that does not run into itself, with a racing line inside the road.
// Pure data: no scene objects. Headings are degrees (0 along +z, 90 along +x, a right turn
// raises them); distances are metres along the centre line from the start of the first
// piece; lateral offsets are metres to the right of the centre line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bounds.h"
#include "platform/math.h"
#include "track/track_description.h"

namespace Orn::Level {

engine::Vector3 HeadingForward(float headingDeg);
engine::Vector3 HeadingRight(float headingDeg);

struct PlacedPiece {
  TrackPiece piece;
  engine::Vector3 start;
  float startHeading = 0;
  float startDistance = 0;
  engine::Vector3 centre;  // of a curve's arc
  float length = 0;
};

// A point of the centre line.
struct RoadPose {
  engine::Vector3 position;
  float heading = 0;
  int piece = 0;
  float along = 0;  // metres into that piece
  float halfWidth = 0;

  engine::Vector3 forward() const { return HeadingForward(heading); }
  engine::Vector3 right() const { return HeadingRight(heading); }
};

// Where a world point lies on the road.
struct RoadSpot {
  int piece = 0;
  float distance = 0;  // along the loop
  float lateral = 0;
};

struct TrackLayoutResult;

class TrackLayout {
 public:
  // How far the last piece may end from the start of the first, metres and degrees.
  static constexpr float kClosureTolerance = 0.5f;
  static constexpr float kHeadingTolerance = 0.5f;
  // Barriers are this thick, standing `runoff` metres beyond the road edge.
  static constexpr float kBarrierThickness = 0.6f;
  // The grid: slot k sits kGridFront + k * kGridStep metres behind the start line, the even
  // slots left of the centre, the odd ones right.
  static constexpr int kGridSlots = 8;
  static constexpr float kGridFront = 8, kGridStep = 7;

  // Places the pieces and checks the loop; a refusal says why.
  static TrackLayoutResult Lay(TrackDescription description);

  const TrackDescription& description() const { return description_; }
  const std::vector<PlacedPiece>& pieces() const { return pieces_; }
  float length() const { return length_; }
  // The gaps left where the loop meets its start.
  float closureGap() const { return closureGap_; }
  float headingGap() const { return headingGap_; }

  // Any distance, wrapped around the loop.
  RoadPose At(float distance) const;
  engine::Vector3 PointAt(float distance, float lateral) const;
  float Wrap(float distance) const;
  // The piece whose road (within its width, plus `tolerance` metres at the edges) holds the
  // point, the nearest to its centre line when two do; none off the road.
  std::optional<RoadSpot> Locate(engine::Vector3 point, float tolerance = 0) const;
  // Horizontal distance from the point to the nearest point of the centre line.
  float DistanceFromCentre(engine::Vector3 point) const;

  // Racing-line nodes, in driving order from the start of the first piece.
  const std::vector<engine::Vector3>& racingLine() const { return racingLine_; }
  // Distance along the loop of each racing-line node.
  const std::vector<float>& racingLineDistances() const { return lineDistances_; }

  // The grid slot's spot on the road, slot 0 nearest the start line.
  RoadPose GridSlot(int slot, float* lateral) const;

  // Of the road and its barriers, at ground level.
  engine::Bounds bounds() const { return bounds_; }

 private:
  TrackLayout() = default;
  RoadPose PoseOnPiece(int index, float along) const;
  std::string Place();
  std::string CheckSelfOverlap() const;
  std::string CheckPlacements() const;
  void LayRacingLine();
  std::string CheckRacingLine() const;

  TrackDescription description_;
  std::vector<PlacedPiece> pieces_;
  float length_ = 0;
  float closureGap_ = 0, headingGap_ = 0;
  std::vector<engine::Vector3> racingLine_;
  std::vector<float> lineDistances_;
  engine::Bounds bounds_;
};

struct TrackLayoutResult {
  std::optional<TrackLayout> layout;
  std::string error;  // why it was refused, when it was
};

}  // namespace Orn::Level
