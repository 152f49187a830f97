// A named group of overlay elements and buttons moved, clipped, shown, hidden and destroyed
// together. Scroller collections derive from it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/math/orn_matrix4x4.h"
#include "ui/ui_overlay.h"

namespace Orn::UI {

class UICollection {
 public:
  virtual ~UICollection() = default;

  // A name already in use is rejected (logged); the first entry stays.
  virtual bool AddElement(const std::string& name, std::shared_ptr<UIOverlayElement> element);
  virtual bool RemoveElement(const std::string& name);
  virtual UIOverlayElement* GetElement(const std::string& name) const;
  virtual bool AddButton(const std::string& name, std::shared_ptr<UIOverlayButton> button);
  virtual bool RemoveButton(const std::string& name);
  virtual UIOverlayButton* GetButton(const std::string& name) const;
  virtual void SetTransform(const Math::OrnMatrix4x4& transform);
  virtual void SetScissorRect(const std::string& name, const engine::Rect& scissorRect);
  // (pos.x, pos.y) in screen fractions.
  virtual void SetPosition(Math::OrnVector3 pos);
  virtual void SetVisibility(bool visibility);
  virtual void Destroy();

 protected:
  std::map<std::string, std::shared_ptr<UIOverlayElement>> elements;
  std::map<std::string, std::shared_ptr<UIOverlayButton>> buttons;
};

}  // namespace Orn::UI
