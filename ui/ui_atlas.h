// A texture atlas description: named cuts of one texture. Data only.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui_widgets.h"

namespace Orn::UI {

class UIAtlas : public engine::Behaviour {
 public:
  struct CutData {
    std::string name;
    engine::Rect rect;  // within the atlas
  };

  std::string atlas;  // texture path under assets/
  int capacity = 0;
  std::vector<CutData> cuts;
};

}  // namespace Orn::UI
