/*
 * Small builders for menu and in-race widgets: each creates a named object, places it and sets its
 * look. Most go through Node, which parents the object and gives it a rect; Canvas makes the root
 * they hang from. The component returned is the one callers go on to adjust, and its object is
 * reached through it.
 */
#include "app/scenes/ui_kit.h"

namespace content::ui {

using engine::GameObject;
using engine::Vector2;

GameObject& Canvas(const std::string& name, int sortingOrder) {
  GameObject& go = GameObject::Create(name);
  go.AddComponent<engine::RectTransform>().Stretch();
  go.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return go;
}

// Parented without keeping the world position, so `pos` counts from the anchor within the parent.
GameObject& Node(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size,
                 Vector2 anchor) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  engine::UI::Rect(go, pos, size, anchor);
  return go;
}

engine::Image& Backdrop(GameObject& parent, const std::string& name, engine::Color color) {
  GameObject& go = Node(parent, name, {0, 0}, {0, 0});
  // Node has already added the rect, so the pointer can be used unchecked; stretching replaces the
  // zero size.
  go.GetComponent<engine::RectTransform>()->Stretch();
  auto& image = go.AddComponent<engine::Image>();
  image.color = color;
  return image;
}

engine::Image& Panel(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size,
                     engine::Color color) {
  auto& image = Node(parent, name, pos, size).AddComponent<engine::Image>();
  image.color = color;
  return image;
}

engine::Text& Label(GameObject& parent, const std::string& name, const std::string& text,
                    Vector2 pos, Vector2 size, int fontSize, engine::Color color, bool bold) {
  auto& label = Node(parent, name, pos, size).AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  return label;
}

// `handlerName` names the object, while `caption` is the text the player sees. The caption is a
// child with the button's own size, so it stays centred on it.
engine::Button& Button(GameObject& parent, const std::string& handlerName,
                       const std::string& caption, Vector2 pos, Vector2 size,
                       std::function<void()> onClick, engine::Color color) {
  GameObject& go = Node(parent, handlerName, pos, size);
  go.AddComponent<engine::Image>().color = color;
  auto& button = go.AddComponent<engine::Button>();
  button.onClick.AddListener(std::move(onClick));
  Label(go, "Caption", caption, {0, 0}, size, 26, kInk, true);
  return button;
}

// Differs from Label in taking an anchor and an alignment, for text pinned to a screen edge. It is
// bold and sets no colour, so the Text component's default stays unless the caller changes it.
engine::Text& HudLabel(GameObject& parent, const std::string& name, const std::string& text,
                       Vector2 pos, Vector2 size, Vector2 anchor, int fontSize,
                       engine::TextAnchor align) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  engine::UI::Rect(go, pos, size, anchor);
  auto& label = go.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = align;
  label.bold = true;
  return label;
}

}  // namespace content::ui
