// The least of the overlay layer that collections drive: elements and buttons with a
// transform, named scissor rectangles and visibility, and the overlay manager that knows the
// screen and destroys buttons.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/manager.h"
#include "core/math/orn_matrix4x4.h"
#include "platform/ui_widgets.h"

namespace Orn::UI {

class UIOverlayElement {
 public:
  virtual ~UIOverlayElement() = default;
  virtual void SetTransform(const Math::OrnMatrix4x4& m) { transform = m; }
  virtual void SetScissorRect(const std::string& name, const engine::Rect& rect) {
    scissorRects[name] = rect;
  }
  virtual void SetVisibility(bool v) { visible = v; }
  virtual void Destroy() { destroyed = true; }

  Math::OrnMatrix4x4 transform;
  std::map<std::string, engine::Rect> scissorRects;
  bool visible = true;
  bool destroyed = false;
};

class UIOverlayButton {
 public:
  void SetTransform(const Math::OrnMatrix4x4& m) {
    for (auto& e : elements) e->SetTransform(m);
  }
  void SetVisibility(bool v) {
    for (auto& e : elements) e->SetVisibility(v);
  }

  std::vector<std::shared_ptr<UIOverlayElement>> elements;
  bool destroyed = false;
};

class UIOverlayManager : public Manager<UIOverlayManager> {
 public:
  float screenWidth = engine::kReferenceWidth;
  float screenHeight = engine::kReferenceHeight;
  // When set, screen fractions are measured within this rectangle's corner.
  std::optional<engine::Rect> customScreenRect;

  std::shared_ptr<UIOverlayButton> CreateButton(int elementCount = 1);
  void DestroyButton(const std::shared_ptr<UIOverlayButton>& button);
  const std::vector<std::shared_ptr<UIOverlayButton>>& Buttons() const { return buttons; }

 private:
  std::vector<std::shared_ptr<UIOverlayButton>> buttons;
};

}  // namespace Orn::UI
