/*
 * Adds a button to its own object and tracks through its signals whether the bar is held.
 */
#include "ui/ui_scroll_bar.h"

#include "ui/ui_signal_owners.h"

namespace Orn::UI {

UIScrollBar::UIScrollBar() {
  OnMessage("Signal_OnScrollbarPressed", [this] { dragging = true; });
  OnMessage("Signal_OnScrollbarRelease", [this] { dragging = false; });
}

void UIScrollBar::Awake() {
  button = &gameObject().AddComponent<UIButton>();
  engine::GameObject* self = &gameObject();
  button->onReleaseEvent.AddTarget(self, "Signal_OnScrollbarRelease");
  // Letting go off the button must end the drag too, or dragging would stay true.
  button->onReleaseOutsideEvent.AddTarget(self, "Signal_OnScrollbarRelease");
  button->onPressedEvent.AddTarget(self, "Signal_OnScrollbarPressed");
}

}  // namespace Orn::UI
