// Colours the text of a button's object after the button's state, through its signals.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace Orn::UI {

class UIButtonTextColor : public engine::Behaviour {
 public:
  engine::Color normalColor = engine::Color::white();
  engine::Color pressedColor = engine::Color::grey();
  engine::Color overColor = engine::Color::yellow();
  engine::Color disabledColor{0.5f, 0.5f, 0.5f, 0.5f};

  UIButtonTextColor();
  void Awake() override;
  engine::Color Current() const { return current; }

 private:
  void Apply(engine::Color c);
  engine::Color current = engine::Color::white();
};

}  // namespace Orn::UI
