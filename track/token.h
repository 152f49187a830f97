// One piece of road in its own frame (origin at the start of the centre line, +z along the
// road, +x to the right): a straight Rect or a circular Curve. Maps world points to
// longitudinal (0 at the start, 1 at the end) and trasversal (-1 left edge, +1 right edge)
// coordinates and back.
#pragma once

#include <memory>
#include <vector>

#include "core/math/orn_bounds.h"
#include "core/math/orn_matrix4x4.h"
#include "platform/scene.h"
#include "track/track_branch.h"

namespace Orn::Level {

enum class TokenType { Rect = 0, Curve = 1 };

class Token : public engine::Behaviour {
 public:
  static inline int uniqueIdCounter = 0;

  // Set when the track is authored.
  TokenType type = TokenType::Rect;
  float lengthOrRadius = 0;  // Rect: length; Curve: radius of the centre line
  float width = 0;
  float arcAngle = 0;  // degrees
  float curveDir = 0;  // +1: the arc's centre on the left (turns left), -1: on the right
  std::vector<engine::Ref<Token>> prevLinks;
  std::vector<engine::Ref<Token>> nextLinks;

  Token();
  void Awake() override { ReadMatrices(); }

  int UniqueId() const { return uniqueId; }
  const std::shared_ptr<TrackBranch>& GetTrackBranch() const { return trackBranch; }
  int TrackBranchIndex() const { return trackBranchIndex; }
  bool IsTrackToken() const { return trackBranchIndex != -1; }
  void LinkToTrack(std::shared_ptr<TrackBranch> branch, int index);

  // Arc length of the centre line for a Curve.
  float Length() const;
  // A Curve keeps its radius and changes its angle.
  void SetLength(float value);
  // World centre of a Curve's arc.
  Math::OrnVector3 Center() const;

  void TokenToWorld(float longitudinal, float trasversal, Math::OrnVector3& position,
                    Math::OrnVector3& tangent) const;
  // A Curve compares points in the horizontal plane: its up axis is taken to be world up.
  void WorldToToken(Math::OrnVector3 worldPos, float& longitudinal, float& trasversal) const;
  // A flat box (y = 0) around the road surface.
  Math::OrnBounds ComputeBounds() const;

  const Math::OrnMatrix4x4& MatWorld() const { return matWorld; }
  const Math::OrnMatrix4x4& MatInvWorld() const { return matInvWorld; }
  // Matrices come from the transform when created and on "OnMove".
  void ReadMatrices();

 private:
  int uniqueId;
  Math::OrnMatrix4x4 matWorld;
  Math::OrnMatrix4x4 matInvWorld;
  std::shared_ptr<TrackBranch> trackBranch;
  int trackBranchIndex = -1;
};

}  // namespace Orn::Level
