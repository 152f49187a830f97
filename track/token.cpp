/*
 * Converts between world points and a road piece's own coordinates, for straight and curved
 * pieces. ReadMatrices copies the transform into a matrix and its inverse, on Awake and on each
 * OnMove message. The conversions, Center and ComputeBounds work from those copies, so a transform
 * changed without OnMove leaves them stale. On the OnInit message the token gives its bounds to
 * the LevelObject beside it.
 */
#include "track/token.h"

#include <algorithm>
#include <cmath>

#include "core/asserts.h"
#include "track/level_object.h"

namespace Orn::Level {

using Math::OrnBounds;
using Math::OrnMath;
using Math::OrnMatrix4x4;
using Math::OrnQuaternion;
using Math::OrnVector3;

Token::Token() : uniqueId(uniqueIdCounter++) {
  OnMessage("OnMove", [this] { ReadMatrices(); });
  OnMessage("OnInit", [this] {
    if (auto* obj = GetComponent<LevelObject>()) obj->SetBounds(ComputeBounds());
  });
}

void Token::ReadMatrices() {
  matWorld = OrnMatrix4x4::LocalToWorld(transform());
  matInvWorld = matWorld.FastInverse();
}

void Token::LinkToTrack(std::shared_ptr<TrackBranch> branch, int index) {
  trackBranch = std::move(branch);
  trackBranchIndex = index;
}

float Token::Length() const {
  switch (type) {
    case TokenType::Rect:
      return lengthOrRadius;
    case TokenType::Curve:
      return arcAngle * OrnMath::Deg2Rad * lengthOrRadius;
  }
  return 0;
}

// The inverse of Length: at radius 20, a value of 31.4 sets about 90 degrees.
void Token::SetLength(float value) {
  if (type == TokenType::Rect)
    lengthOrRadius = value;
  else if (type == TokenType::Curve)
    arcAngle = value / (lengthOrRadius * OrnMath::Deg2Rad);
}

OrnVector3 Token::Center() const {
  Core::Asserts::Assert(type == TokenType::Curve, "Center of a token that is not a Curve");
  return matWorld.GetPosition() -
         matWorld.MultiplyVector(OrnVector3::Right()) * (lengthOrRadius * curveDir);
}

void Token::TokenToWorld(float l, float t, OrnVector3& position, OrnVector3& tangent) const {
  switch (type) {
    case TokenType::Rect: {
      OrnVector3 local =
          OrnVector3::Right() * (width * t * 0.5f) + OrnVector3::Forward() * (lengthOrRadius * l);
      position = matWorld.MultiplyPoint(local);
      tangent = matWorld.MultiplyVector(OrnVector3::Forward());
      return;
    }
    case TokenType::Curve: {
      float r = lengthOrRadius, d = curveDir;
      OrnMatrix4x4 toCentre = OrnMatrix4x4::Translate(OrnVector3::Right() * (-d * r));
      OrnMatrix4x4 turn =
          OrnMatrix4x4::Rotate(OrnQuaternion::AngleAxis(-(arcAngle * d * l), OrnVector3::Up()));
      // Read right to left, the product turns the offset about the arc's centre, moves the centre
      // to its place beside the start, then goes to world space. At l = 0 the two d * r terms
      // cancel and width * t / 2 is left.
      OrnVector3 offset = OrnVector3::Right() * (width * t * 0.5f + d * r);
      position = (matWorld * toCentre * turn).MultiplyPoint(offset);
      tangent = (matWorld * turn).MultiplyVector(OrnVector3::Forward());
      return;
    }
  }
  position = tangent = OrnVector3::Zero();
}

// The results are not clamped: a point beyond the piece gives l below 0 or above 1, which is how
// TokensManager tells a miss.
void Token::WorldToToken(OrnVector3 p, float& l, float& t) const {
  switch (type) {
    case TokenType::Rect: {
      OrnVector3 local = matInvWorld.MultiplyPoint(p);
      l = OrnVector3::Dot(local, OrnVector3::Forward()) / lengthOrRadius;
      t = 2.0f * OrnVector3::Dot(local, OrnVector3::Right()) / width;
      return;
    }
    case TokenType::Curve: {
      OrnVector3 c = Center(), o = matWorld.GetPosition();
      OrnVector3 a = o - c, b = p - c;
      a.y = 0;
      b.y = 0;
      // The angle swept from the start in the road's direction of travel, signed: an
      // arccosine stops at 180 degrees and would fold the far half of a longer arc back
      // before the start.
      float ahead = -curveDir * OrnVector3::Dot(OrnVector3::Cross(a, b), OrnVector3::Up());
      float swept = std::atan2(ahead, OrnVector3::Dot(a, b)) * OrnMath::Rad2Deg;
      if (swept < 0) swept += 360;
      // Points off the arc read as before its start or past its end, whichever is nearer:
      // the gap between end and start is split in the middle.
      if (swept > (std::abs(arcAngle) + 360) / 2) swept -= 360;
      // For a 90 degree arc the split lies at 225: 200 gives l = 2.2, while 300 becomes -60 and
      // gives l = -0.67.
      l = swept / arcAngle;
      // On a left turn the outer side is the right edge, on a right turn it is the left one, hence
      // the factor curveDir. At radius 20 and width 8, a left-turn point 22 from the centre has t
      // = 0.5.
      t = curveDir * 2.0f * (b.Magnitude() - lengthOrRadius) / width;
      return;
    }
  }
  l = t = 0;
}

OrnBounds Token::ComputeBounds() const {
  std::vector<OrnVector3> points;
  switch (type) {
    case TokenType::Rect: {
      float hw = width / 2;
      for (OrnVector3 corner :
           {OrnVector3(-hw, 0, 0), OrnVector3(hw, 0, 0), OrnVector3(-hw, 0, lengthOrRadius),
            OrnVector3(hw, 0, lengthOrRadius)})
        points.push_back(matWorld.MultiplyPoint(corner));
      break;
    }
    case TokenType::Curve: {
      // Concentric arcs reach their x and z extremes where the road heads along a world axis.
      std::vector<float> params{0.0f, 1.0f};
      OrnVector3 start = matWorld.MultiplyVector(OrnVector3::Forward());
      float heading0 = std::atan2(start.x, start.z) * OrnMath::Rad2Deg;
      float sweep = arcAngle * curveDir;  // the heading falls by sweep * l
      if (sweep != 0)
        for (int k = -8; k <= 8 && params.size() < 6; ++k) {
          // Solves heading0 - sweep * l = 90 * k for l: heading 45 with a sweep of 90 gives l =
          // 0.5 at k = 0. A turn of up to 360 degrees has at most four such points strictly inside
          // it, which with both ends makes six.
          float l = (heading0 - k * 90.0f) / sweep;
          if (l > 0 && l < 1) params.push_back(l);
        }
      while (params.size() < 6) params.push_back(0.5f);
      for (float l : params) {
        OrnVector3 pos, tan;
        for (float side : {-1.0f, 1.0f}) {
          TokenToWorld(std::clamp(l, 0.0f, 1.0f), side, pos, tan);
          points.push_back(pos);
        }
      }
      break;
    }
  }
  constexpr float kMax = 3.4028235e38f;
  // Starts inside out, so the first point sets the x and z limits; y stays 0.
  OrnBounds box({kMax, 0, kMax}, {-kMax, 0, -kMax});
  for (const OrnVector3& p : points) {
    box.min.x = std::min(box.min.x, p.x);
    box.min.z = std::min(box.min.z, p.z);
    box.max.x = std::max(box.max.x, p.x);
    box.max.z = std::max(box.max.z, p.z);
  }
  return box;
}

}  // namespace Orn::Level
