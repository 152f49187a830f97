/*
 * Feeds each frame's typed characters into a focused input field and copies its text to the
 * labels. Clicks and Return change focus through Focus, and both branches of Update end in Mirror,
 * so the labels keep up with the field.
 */
#include "shell/text_entry.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/utf8_text.h"

using namespace engine;

void TextEntry::Awake() {
  if (auto* button = GetComponent<Button>()) {
    // The listener holds a Ref, so a click after this component is destroyed does nothing.
    Ref<TextEntry> self(this);
    button->onClick.AddListener([self] {
      if (self) self->Focus(true);
    });
  }
  Mirror();
}

void TextEntry::Focus(bool on) {
  if (!field) return;
  bool was = field->focused;
  field->focused = on;
  // Only a real loss of focus ends the edit; a repeated Focus(false) does not.
  if (was && !on) field->EndEdit();
  Mirror();
}

void TextEntry::Update() {
  if (!field) return;
  if (!field->focused) {
    Mirror();  // the field may have been filled from outside
    return;
  }
  std::string text = field->text;
  const std::string& incoming = Engine::Current().input().textThisFrame();
  for (char c : incoming)
    if (c != '\n' && c != '\r' && c != '\b') text += c;
  // Backspace comes after this frame's characters, so it removes the newest one.
  if (Input::GetKeyDown(KeyCode::Backspace)) Utf8::PopBack(text);
  // The field keeps whole characters within its limit.
  if (text != field->text) field->SetText(text);
  if (Input::GetKeyDown(KeyCode::Return)) Focus(false);
  Mirror();
}

void TextEntry::Mirror() {
  if (!field) return;
  if (typed) typed->text = field->text;
  if (label) label->text = field->text + (field->focused ? "|" : "");
}
