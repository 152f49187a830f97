// How much road there is either side of a racing-line node: metres from the line to the
// road's edge on the left and on the right. A track puts one on each of its racing-line nodes
// so that drivers moving off the line to pass stay on the road; without them they keep to
// the tactics' own limit.
#pragma once

#include "platform/scene.h"

namespace racing {

class LineRoom : public engine::Component {
 public:
  float left = 0, right = 0;
};

}  // namespace racing
