// A line segment across the road (start/finish, sector): moving level objects that cross it
// are told so by the ChecklinesManager. Needs a LevelObject on the same object.
#pragma once

#include "core/math/orn_vector3.h"
#include "platform/scene.h"

namespace Orn::Level {

class Checkline : public engine::Behaviour {
 public:
  // Set in the scene.
  float width = 1;  // length of the segment; also the edge of its search cube
  int layersMask = -1;
  Math::OrnVector3 perpendicularAxis{0, 0, 1};  // local direction of travel through the line
  Math::OrnVector3 upAxis{0, 1, 0};

  Checkline();
  // The local direction the segment runs along.
  Math::OrnVector3 parallelAxis() const {
    return Math::OrnVector3::Cross(upAxis, perpendicularAxis);
  }
};

}  // namespace Orn::Level
