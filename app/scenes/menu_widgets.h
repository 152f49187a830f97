// Builders for the menus' widgets: panels, labels, buttons named after their handlers,
// fill bars. Positions are in the 1280×720 reference canvas, relative to the parent's
// centre unless an anchor is given.
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"

namespace content::widgets {

namespace palette {
inline constexpr engine::Color kBackdrop{0.07f, 0.09f, 0.14f, 1};
// Panels are opaque: nothing behind a dialog shows through its box.
inline constexpr engine::Color kPanel{0.13f, 0.16f, 0.24f, 1};
inline constexpr engine::Color kFrame{0.32f, 0.38f, 0.52f, 1};
inline constexpr engine::Color kDim{0.02f, 0.02f, 0.05f, 0.72f};
inline constexpr engine::Color kButton{0.2f, 0.45f, 0.85f, 1};
inline constexpr engine::Color kAccent{0.95f, 0.55f, 0.1f, 1};
inline constexpr engine::Color kGood{0.2f, 0.7f, 0.3f, 1};
inline constexpr engine::Color kBad{0.75f, 0.2f, 0.2f, 1};
inline constexpr engine::Color kGrey{0.35f, 0.38f, 0.45f, 1};
inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kGold{1, 0.84f, 0.2f, 1};
}  // namespace palette

// A child object of `parent` with a rect transform.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vector2 pos,
                          engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f});
// A root object holding a canvas.
engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0);
// A coloured rectangle; `stretch` fills the parent.
engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, engine::Vector2 pos,
                          engine::Vector2 size, engine::Color color);
engine::GameObject& FullPanel(engine::GameObject& parent, const std::string& name,
                              engine::Color color);
// A dialog's backdrop: fills `parent`, dims everything drawn before it and takes the clicks
// meant for it. Build the dialog's box on it with DialogBox.
engine::GameObject& DialogBackdrop(engine::GameObject& parent, const std::string& name);
// A dialog's box: opaque, framed and lifted off the backdrop by a shadow.
engine::GameObject& DialogBox(engine::GameObject& backdrop, const std::string& name,
                              engine::Vector2 pos, engine::Vector2 size);
engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    engine::Vector2 pos, engine::Vector2 size, int fontSize = 28,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Image& MakeImage(engine::GameObject& parent, const std::string& name, engine::Vector2 pos,
                         engine::Vector2 size, engine::Color color);
// The coin picture ("CoinIcon"), a square of `side` reference units.
engine::Image& CoinIcon(engine::GameObject& parent, engine::Vector2 pos, float side);
// A button with a caption; the object is named `name` (the handler it calls).
engine::Button& MakeButton(engine::GameObject& parent, const std::string& name,
                           const std::string& caption, engine::Vector2 pos, engine::Vector2 size,
                           std::function<void()> onClick, engine::Color color = palette::kButton,
                           int fontSize = 26);
// A horizontal fill bar on a dark track; returns the fill image.
engine::Image& FillBar(engine::GameObject& parent, const std::string& name, engine::Vector2 pos,
                       engine::Vector2 size, engine::Color color, float fill = 0);

}  // namespace content::widgets
