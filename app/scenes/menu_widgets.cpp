/*
 * Builds menu widgets in layers: Child makes an object with a rect under a parent, and the panel,
 * label, image and button builders add their components to such an object. The dialog pieces are
 * panels with set colours, and CoinIcon and FillBar start from MakeImage. MakeCanvas stands apart,
 * as it makes a root without a parent for the others to hang under. Callers get references back,
 * so they can go on changing a widget after it is built.
 */
#include "app/scenes/menu_widgets.h"

#include "app/scenes/pictures.h"

using namespace engine;

namespace content::widgets {

GameObject& Child(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size,
                  Vector2 anchor) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  UI::Rect(go, pos, size, anchor);
  return go;
}

GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject& go = GameObject::Create(name);
  go.AddComponent<RectTransform>().Stretch();
  go.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return go;
}

GameObject& Panel(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size,
                  Color color) {
  GameObject& go = Child(parent, name, pos, size);
  go.AddComponent<Image>().color = color;
  return go;
}

GameObject& FullPanel(GameObject& parent, const std::string& name, Color color) {
  GameObject& go = Child(parent, name, {0, 0}, {0, 0});
  // The zero size passed to Child is only a placeholder; Stretch then ties the rect to the
  // parent's, whatever its size.
  go.GetComponent<RectTransform>()->Stretch();
  go.AddComponent<Image>().color = color;
  return go;
}

GameObject& DialogBackdrop(GameObject& parent, const std::string& name) {
  return FullPanel(parent, name, palette::kDim);
}

GameObject& DialogBox(GameObject& backdrop, const std::string& name, Vector2 pos, Vector2 size) {
  GameObject& box = Panel(backdrop, name, pos, size, palette::kPanel);
  // Panel has just added the Image, so this pointer is not null.
  auto* image = box.GetComponent<Image>();
  image->outlineWidth = 3;
  image->outlineColor = palette::kFrame;
  image->dropShadow = true;
  return box;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vector2 pos,
            Vector2 size, int fontSize, TextAnchor align) {
  GameObject& go = Child(parent, name, pos, size);
  auto& label = go.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = align;
  label.color = palette::kText;
  return label;
}

Image& MakeImage(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size,
                 Color color) {
  GameObject& go = Child(parent, name, pos, size);
  auto& image = go.AddComponent<Image>();
  image.color = color;
  return image;
}

Image& CoinIcon(GameObject& parent, Vector2 pos, float side) {
  // Created on the first call and shared by every coin icon after that.
  static const SpriteRef coin = PictureSprite("coin", kCoinPicture, kCoinPictureSize);
  Image& image = MakeImage(parent, "CoinIcon", pos, {side, side}, palette::kText);
  image.sprite = coin;
  image.preserveAspect = true;
  return image;
}

Button& MakeButton(GameObject& parent, const std::string& name, const std::string& caption,
                   Vector2 pos, Vector2 size, std::function<void()> onClick, Color color,
                   int fontSize) {
  GameObject& go = Child(parent, name, pos, size);
  go.AddComponent<Image>().color = color;
  auto& button = go.AddComponent<Button>();
  // An empty handler adds no listener, which lets a caller pass nullptr and attach one later, once
  // the object it needs exists.
  if (onClick) button.onClick.AddListener(std::move(onClick));
  if (!caption.empty()) {
    // The label gets the button's own size at its centre, so the default middle alignment centres
    // the caption.
    Text& label = Label(go, "Caption", caption, {0, 0}, size, fontSize);
    label.bold = true;
  }
  return button;
}

Image& FillBar(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size, Color color,
               float fill) {
  GameObject& track = Panel(parent, name, pos, size, {0.05f, 0.05f, 0.08f, 1});
  Image& bar = MakeImage(track, "Fill", {0, 0}, size, color);
  // Stretch makes the fill cover the whole track; how much of it shows is then set by fillAmount
  // alone, a share from 0 to 1 that is not clamped here. To move the bar later, change fillAmount
  // on the returned image, not its size.
  bar.GetComponent<RectTransform>()->Stretch();
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillAmount = fill;
  return bar;
}

}  // namespace content::widgets
