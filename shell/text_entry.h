// Typing into an input field: a click on the field's button focuses it; typed text is
// appended, Backspace removes the last character, Return ends the edit. The field's text
// is mirrored into a label (what the menus read as "the typed text").
#pragma once

#include "platform/scene.h"
#include "platform/ui_widgets.h"

class TextEntry : public engine::Behaviour {
 public:
  engine::Ref<engine::InputField> field;
  engine::Ref<engine::Text> label;  // shows the text (with a caret while focused)
  engine::Ref<engine::Text> typed;  // holds exactly the typed text

  void Awake() override;
  void Update() override;
  void Focus(bool on);

 private:
  void Mirror();
};
