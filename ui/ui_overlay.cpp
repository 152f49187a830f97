/*
 * Creates and destroys overlay buttons, whose ownership the manager's list shares with the
 * callers.
 */
#include "ui/ui_overlay.h"

#include <algorithm>

namespace Orn::UI {

std::shared_ptr<UIOverlayButton> UIOverlayManager::CreateButton(int elementCount) {
  auto b = std::make_shared<UIOverlayButton>();
  for (int i = 0; i < elementCount; ++i)
    b->elements.push_back(std::make_shared<UIOverlayElement>());
  buttons.push_back(b);
  return b;
}

void UIOverlayManager::DestroyButton(const std::shared_ptr<UIOverlayButton>& button) {
  if (!button) return;
  for (auto& e : button->elements) e->Destroy();
  // Other holders keep the object alive after the erase below; this flag tells them it is
  // finished.
  button->destroyed = true;
  std::erase(buttons, button);
}

}  // namespace Orn::UI
