// Small builders for the widgets scenes are made of (all in reference-canvas units, 1280×720,
// y up). Buttons are named after the handler they call, so input scripts can press them.
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"

namespace content::ui {

inline const engine::Color kInk{0.95f, 0.95f, 0.97f, 1};
inline const engine::Color kNight{0.06f, 0.07f, 0.11f, 1};
inline const engine::Color kPanel{0.13f, 0.15f, 0.22f, 1};
inline const engine::Color kAccent{0.96f, 0.55f, 0.12f, 1};
inline const engine::Color kMuted{0.30f, 0.33f, 0.42f, 1};

// A root object with a canvas filling the screen.
engine::GameObject& Canvas(const std::string& name, int sortingOrder = 0);
// A child object with a rect transform at `pos` (from the parent's anchor) of `size`.
engine::GameObject& Node(engine::GameObject& parent, const std::string& name, engine::Vector2 pos,
                         engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f});
// A child filling its parent, coloured.
engine::Image& Backdrop(engine::GameObject& parent, const std::string& name, engine::Color color);
engine::Image& Panel(engine::GameObject& parent, const std::string& name, engine::Vector2 pos,
                     engine::Vector2 size, engine::Color color = kPanel);
engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    engine::Vector2 pos, engine::Vector2 size, int fontSize = 28,
                    engine::Color color = kInk, bool bold = false);
// A bold head-up label on a rect at `pos` from `anchor`, in the text's own colour.
engine::Text& HudLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                       engine::Vector2 pos, engine::Vector2 size, engine::Vector2 anchor,
                       int fontSize, engine::TextAnchor align);
// A coloured button with a centred caption, named `handlerName`, calling `onClick`.
engine::Button& Button(engine::GameObject& parent, const std::string& handlerName,
                       const std::string& caption, engine::Vector2 pos, engine::Vector2 size,
                       std::function<void()> onClick, engine::Color color = kAccent);

}  // namespace content::ui
