// UI widgets as plain data: canvases, rect transforms, text, images, buttons, input fields.
// The window draws them; headless, tests read them. Layout is in a 1280×720 reference
// canvas with y up from the bottom-left corner; the window scales it to its size.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/texture.h"

namespace engine {

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
};

// A picture: a file in assets/ (or none: a plain colour), with an optional alpha mask for
// hit tests on its transparent pixels.
struct Sprite {
  std::string name;
  std::string texture;  // path under assets/, may be empty
  // Pixels made at run time, shown in place of `texture` (a new pointer for a new picture).
  std::shared_ptr<const Texture2D> picture;
  int width = 0, height = 0;
  std::vector<unsigned char> alpha;  // width*height values, row 0 at the bottom; may be empty
  float AlphaAt(float u, float v) const;
};
using SpriteRef = std::shared_ptr<const Sprite>;

// Position and size relative to the parent rect (the canvas at the top).
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // Fills the parent rect.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
  // This rect in reference-canvas units, through the parent chain.
  Rect CanvasRect() const;
};

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  // Colour alpha times every canvas group's alpha above.
  float EffectiveAlpha() const;
  // Active, enabled, not fully transparent, under an enabled canvas.
  bool IsVisible() const;
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 28;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  Text() { raycastTarget = false; }
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  SpriteRef sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  // A frame drawn just inside the rect, and a soft shadow under it: what sets a dialog's
  // box apart from the screen behind. Width 0: none.
  float outlineWidth = 0;
  Color outlineColor = Color::white();
  bool dropShadow = false;
  // Clicks on pixels below this alpha pass through (0: the whole rect counts).
  float alphaHitTestMinimumThreshold = 0.0f;
  bool HitAt(Vector2 canvasPoint) const;
};

// A list of click listeners.
class ButtonClickedEvent {
 public:
  EventHandle AddListener(std::function<void()> fn) { return event_.Subscribe(std::move(fn)); }
  void RemoveListener(EventHandle h) { event_.Unsubscribe(h); }
  void RemoveAllListeners() { event_.Clear(); }
  void Invoke() const { event_.Raise(); }
  size_t listenerCount() const { return event_.size(); }

 private:
  Event<> event_;
};

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool hovered = false;
  bool pressed = false;
  // The choice this widget stands for is the current one of its group: drawn with a mark,
  // so the choice reads without telling colours apart.
  bool chosen = false;
  // Interactable here and in every canvas group above, and active.
  bool IsInteractable() const;
};

class Button : public Selectable {
 public:
  ButtonClickedEvent onClick;
  // A click as a player makes it: ignored when not interactable.
  bool Press();
};

class Toggle : public Selectable {
 public:
  bool isOn = true;
  Event<bool> onValueChanged;
  void SetIsOn(bool on);
};

class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1, value = 0;
  Event<float> onValueChanged;
  void SetValue(float v);
};

class InputField : public Selectable {
 public:
  std::string text;
  int characterLimit = 0;  // in characters (UTF-8 code points); 0: no limit
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  bool focused = false;
  void SetText(const std::string& t);
  void EndEdit() { onEndEdit.Raise(text); }
};

namespace UI {
// The topmost visible, interactable button under a point of the reference canvas (drawing
// order: canvases by sorting order, then the hierarchy, later siblings on top), or null.
Button* HitTest(Vector2 canvasPoint);
// The same over a drawing order already made this frame (the window draws from it too).
Button* HitTest(Vector2 canvasPoint, const std::vector<Graphic*>& drawOrder);
// Every visible graphic in drawing order.
std::vector<Graphic*> DrawOrder();
// The same for canvases already found this frame (a renderer that walked the scene anyway).
std::vector<Graphic*> DrawOrder(std::vector<Canvas*> canvases);
// Adds a rect transform and returns it; the usual first step of building a widget.
RectTransform& Rect(GameObject& go, Vector2 anchoredPosition, Vector2 size,
                    Vector2 anchor = {0.5f, 0.5f});
}  // namespace UI

}  // namespace engine
