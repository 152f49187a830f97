// Overlay components of the UI framework that own signals. Each creates its signals when
// constructed and invokes them with itself (the scroller's click: with the touch position).
#pragma once

#include "core/signal.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace Orn::UI {

// Turns pointer events and activity changes into signals, so that listeners such as
// UIButtonTextColor and UIScrollBar need not poll. It keeps no pressed or hover state, so
// listeners that need one track it themselves.
class UIButton : public engine::Behaviour {
 public:
  Core::Signal onPressedEvent = Core::Signal::Create<UIButton>();
  Core::Signal onReleaseEvent = Core::Signal::Create<UIButton>();
  Core::Signal onReleaseOutsideEvent = Core::Signal::Create<UIButton>();
  Core::Signal onMouseOverEvent = Core::Signal::Create<UIButton>();
  Core::Signal onMouseOutEvent = Core::Signal::Create<UIButton>();
  Core::Signal onEnableEvent = Core::Signal::Create<UIButton>();
  Core::Signal onDisableEvent = Core::Signal::Create<UIButton>();

  // Pointer events, as the overlay layer reports them.
  void Press() { onPressedEvent.Invoke(this); }
  // One release fires exactly one of the two signals, so a listener that must see every release
  // subscribes to both.
  void Release(bool inside) { (inside ? onReleaseEvent : onReleaseOutsideEvent).Invoke(this); }
  void MouseOver() { onMouseOverEvent.Invoke(this); }
  void MouseOut() { onMouseOutEvent.Invoke(this); }
  void OnEnable() override { onEnableEvent.Invoke(this); }
  void OnDisable() override { onDisableEvent.Invoke(this); }
};

// Only announces: it holds no visibility flag and no stack, so any effect of these calls comes
// from the signals' listeners.
class UIPopup : public engine::Behaviour {
 public:
  Core::Signal onShow = Core::Signal::Create<UIPopup>();
  Core::Signal onHide = Core::Signal::Create<UIPopup>();
  Core::Signal onRemoveFromStack = Core::Signal::Create<UIPopup>();

  void Show() { onShow.Invoke(this); }
  void Hide() { onHide.Invoke(this); }
  void RemoveFromStack() { onRemoveFromStack.Invoke(this); }
};

// Nothing here pairs the two signals, so a listener should not count on a Play before each End.
class UIFlyer : public engine::Behaviour {
 public:
  Core::Signal onPlay = Core::Signal::Create<UIFlyer>();
  Core::Signal onEnd = Core::Signal::Create<UIFlyer>();

  void Play() { onPlay.Invoke(this); }
  void End() { onEnd.Invoke(this); }
};

class UIScroller : public engine::Behaviour {
 public:
  Core::Signal onSnapDataChangedEvent = Core::Signal::Create<UIScroller>();
  // Created for engine::Vector2 because the type given to Create matches what Invoke passes, and
  // Click passes the touch position.
  Core::Signal onClickEvent = Core::Signal::Create<engine::Vector2>();

  void SnapDataChanged() { onSnapDataChangedEvent.Invoke(this); }
  void Click(engine::Vector2 touch) { onClickEvent.Invoke(touch); }
};

// The signal carries the field itself and no size.
class UITextField : public engine::Behaviour {
 public:
  Core::Signal onResize = Core::Signal::Create<UITextField>();

  void Resize() { onResize.Invoke(this); }
};

}  // namespace Orn::UI
