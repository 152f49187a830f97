/*
 * Lays out, hit-tests and changes the state of UI widgets held as plain data. Rects are worked out
 * on demand by climbing the transform parents, so nothing is cached and a moved parent shows at
 * the next call. Drawing order is a flat list of visible graphics, back to front; hit testing
 * walks that same list backwards, so what is drawn on top is asked first. The value setters raise
 * their event only on a real change.
 */
#include "platform/ui_widgets.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/utf8_text.h"

namespace engine {

// A sprite with no mask counts as opaque. The clamp keeps the far edge inside the mask: with width
// 64, u = 1 gives column 64, brought back to 63.
float Sprite::AlphaAt(float u, float v) const {
  if (alpha.empty() || width <= 0 || height <= 0) return 1.0f;
  int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
  int y = std::clamp(static_cast<int>(v * height), 0, height - 1);
  return alpha[static_cast<size_t>(y) * width + x] / 255.0f;
}

namespace {
// Ancestors with neither a canvas nor a rect transform are skipped, so plain grouping objects
// don't affect layout. Recurses through CanvasRect until a canvas or the top is reached.
Rect ParentRect(const Transform& t) {
  for (Transform* p = t.parent(); p; p = p->parent()) {
    if (p->GetComponent<Canvas>()) return {0, 0, kReferenceWidth, kReferenceHeight};
    if (auto* rt = p->GetComponent<RectTransform>()) return rt->CanvasRect();
  }
  return {0, 0, kReferenceWidth, kReferenceHeight};
}
}  // namespace

Rect RectTransform::CanvasRect() const {
  if (GetComponent<Canvas>()) return {0, 0, kReferenceWidth, kReferenceHeight};
  Rect p = ParentRect(transform());
  float minX = p.x + anchorMin.x * p.width, minY = p.y + anchorMin.y * p.height;
  float maxX = p.x + anchorMax.x * p.width, maxY = p.y + anchorMax.y * p.height;
  // sizeDelta adds to the span between the anchors. With both anchors and the pivot at 0.5, a
  // 100×100 size directly under the canvas gives x = 640 - 50 = 590 and y = 360 - 50 = 310.
  float w = (maxX - minX) + sizeDelta.x, h = (maxY - minY) + sizeDelta.y;
  float refX = minX + (maxX - minX) * pivot.x, refY = minY + (maxY - minY) * pivot.y;
  float px = refX + anchoredPosition.x, py = refY + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

float Graphic::EffectiveAlpha() const {
  float a = color.a;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* g = t->GetComponent<CanvasGroup>()) a *= g->alpha;
  return a;
}

bool Graphic::IsVisible() const {
  if (!isActiveAndEnabled()) return false;
  Canvas* canvas = GetComponentInParent<Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled()) return false;
  return EffectiveAlpha() > 0.0f;
}

bool Image::HitAt(Vector2 p) const {
  auto* rt = GetComponent<RectTransform>();
  Rect r = rt ? rt->CanvasRect() : Rect{0, 0, kReferenceWidth, kReferenceHeight};
  if (!r.Contains(p)) return false;
  if (alphaHitTestMinimumThreshold <= 0.0f || !sprite) return true;
  // A rect of zero width or height would otherwise divide by zero.
  float u = r.width > 0 ? (p.x - r.x) / r.width : 0, v = r.height > 0 ? (p.y - r.y) / r.height : 0;
  return sprite->AlphaAt(u, v) >= alphaHitTestMinimumThreshold;
}

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* g = t->GetComponent<CanvasGroup>(); g && (!g->interactable || !g->blocksRaycasts))
      return false;
  return true;
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Toggle::SetIsOn(bool on) {
  if (isOn == on) return;
  isOn = on;
  onValueChanged.Raise(on);
}

void Slider::SetValue(float v) {
  // Clamped before the comparison, so pushing past the limit when already there raises nothing.
  v = Mathf::Clamp(v, minValue, maxValue);
  if (v == value) return;
  value = v;
  onValueChanged.Raise(v);
}

void InputField::SetText(const std::string& t) {
  // Cut to the limit first, so typing beyond a full field compares equal and raises no event.
  std::string next = characterLimit > 0 ? Utf8::Prefix(t, characterLimit) : t;
  if (next == text) return;
  text = next;
  onValueChanged.Raise(text);
}

namespace UI {

std::vector<Graphic*> DrawOrder() {
  return DrawOrder(FindObjectsOfType<Canvas>());
}

std::vector<Graphic*> DrawOrder(std::vector<Canvas*> canvases) {
  // Stable, so canvases with equal sortingOrder keep the order they came in.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Graphic*> out;
  std::function<void(Transform&)> walk = [&](Transform& t) {
    if (!t.gameObject().activeInHierarchy()) return;
    if (&t != &t.root() && t.GetComponent<Canvas>()) return;  // nested canvases draw on their own
    // A parent's graphics go in before its children's, which puts children on top.
    for (Graphic* g : t.gameObject().GetComponents<Graphic>())
      if (g->IsVisible()) out.push_back(g);
    for (Transform* c : t.children()) walk(*c);
  };
  for (Canvas* c : canvases) {
    if (!c->isActiveAndEnabled()) continue;
    Transform& t = c->transform();
    for (Graphic* g : t.gameObject().GetComponents<Graphic>())
      if (g->IsVisible()) out.push_back(g);
    for (Transform* child : t.children()) walk(*child);
  }
  return out;
}

Button* HitTest(Vector2 p) {
  return HitTest(p, DrawOrder());
}

Button* HitTest(Vector2 p, const std::vector<Graphic*>& order) {
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget) continue;
    bool hit;
    if (auto* img = dynamic_cast<Image*>(g))
      hit = img->HitAt(p);
    else {
      auto* rt = g->GetComponent<RectTransform>();
      hit = rt && rt->CanvasRect().Contains(p);
    }
    if (!hit) continue;
    // The topmost graphic takes the click, whether or not a button sits on it.
    Button* b = g->GetComponentInParent<Button>();
    bool blocked = false;
    for (const Transform* t = &g->transform(); t; t = t->parent())
      if (auto* cg = t->GetComponent<CanvasGroup>(); cg && !cg->blocksRaycasts) blocked = true;
    // A group that doesn't block raycasts lets the click fall to the graphic beneath, whereas a
    // non-interactable button swallows it and ends the search with null.
    if (blocked) continue;
    return b && b->IsInteractable() ? b : nullptr;
  }
  return nullptr;
}

RectTransform& Rect(GameObject& go, Vector2 pos, Vector2 size, Vector2 anchor) {
  auto* rt = go.GetComponent<RectTransform>();
  if (!rt) rt = &go.AddComponent<RectTransform>();
  // Both anchors on one point make the span zero, so sizeDelta is the exact size.
  rt->anchorMin = anchor;
  rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return *rt;
}

}  // namespace UI

}  // namespace engine
