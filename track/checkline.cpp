/*
 * Once the level object is initialised, replaces its bounds with a cube of edge width, the region
 * searched for movers crossing the line.
 */
#include "track/checkline.h"

#include "core/math/orn_bounds.h"
#include "track/level_object.h"

namespace Orn::Level {

Checkline::Checkline() {
  OnMessage("OnInit", [this] {
    if (auto* obj = GetComponent<LevelObject>())
      obj->SetBounds(Math::OrnBounds::FromCenterSize(transform().position(),
                                                     Math::OrnVector3(width, width, width)));
  });
}

}  // namespace Orn::Level
