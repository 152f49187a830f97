/*
 * Recolours the engine::Text on a button's own object whenever the button changes state. The
 * constructor binds message names to colours, Awake subscribes those names to the button's
 * signals, and each message ends in Apply, so the last event received decides the colour.
 */
#include "ui/ui_button_text_color.h"

#include "platform/ui_widgets.h"
#include "ui/ui_signal_owners.h"

namespace Orn::UI {

UIButtonTextColor::UIButtonTextColor() {
  OnMessage("UIButtonTextColor_OnPressed", [this] { Apply(pressedColor); });
  OnMessage("UIButtonTextColor_OnRelease", [this] { Apply(normalColor); });
  OnMessage("UIButtonTextColor_OnReleaseOutside", [this] { Apply(normalColor); });
  OnMessage("UIButtonTextColor_OnMouseOver", [this] { Apply(overColor); });
  OnMessage("UIButtonTextColor_OnMouseOut", [this] { Apply(normalColor); });
  OnMessage("UIButtonTextColor_OnEnable", [this] { Apply(normalColor); });
  OnMessage("UIButtonTextColor_OnDisable", [this] { Apply(disabledColor); });
}

// Each name passed here must match one bound in the constructor exactly. The UIButton is looked up
// just once, so it has to be on the object already.
void UIButtonTextColor::Awake() {
  auto* button = GetComponent<UIButton>();
  if (!button) return;
  engine::GameObject* self = &gameObject();
  button->onPressedEvent.AddTarget(self, "UIButtonTextColor_OnPressed");
  button->onReleaseEvent.AddTarget(self, "UIButtonTextColor_OnRelease");
  button->onReleaseOutsideEvent.AddTarget(self, "UIButtonTextColor_OnReleaseOutside");
  button->onMouseOverEvent.AddTarget(self, "UIButtonTextColor_OnMouseOver");
  button->onMouseOutEvent.AddTarget(self, "UIButtonTextColor_OnMouseOut");
  button->onEnableEvent.AddTarget(self, "UIButtonTextColor_OnEnable");
  button->onDisableEvent.AddTarget(self, "UIButtonTextColor_OnDisable");
}

// The colour is stored before the lookup, so Current() follows the button's state even when the
// object has no Text.
void UIButtonTextColor::Apply(engine::Color c) {
  current = c;
  if (auto* text = GetComponent<engine::Text>()) text->color = c;
}

}  // namespace Orn::UI
