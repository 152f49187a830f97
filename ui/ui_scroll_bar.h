// A scroll bar dragged through a button of its own: it knows while it is held.
#pragma once

#include "platform/scene.h"

namespace Orn::UI {

class UIButton;

class UIScrollBar : public engine::Behaviour {
 public:
  UIScrollBar();
  void Awake() override;
  bool IsDragging() const { return dragging; }
  UIButton* Button() const { return button; }

 private:
  UIButton* button = nullptr;
  bool dragging = false;
};

}  // namespace Orn::UI
