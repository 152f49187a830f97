/*
 * Switches between registered pages, keeping at most one current.
 */
#include "ui/ui_manager.h"

namespace Orn::UI {

void UIManager::RemovePage(UIPage& page) {
  if (current == &page) current.reset();
  pages.Remove(page);
}

void UIManager::GoToPage(UIPage* page) {
  if (UIPage* shown = current.get()) {
    // Listeners run while the page is still active and current.
    shown->onExit.Invoke(shown);
    shown->gameObject().SetActive(false);
    current.reset();
  }
  // The old page is already left, so a null argument just hides it.
  if (!page || !pages.Contains(*page)) return;
  current = page;
  page->gameObject().SetActive(true);  // the page's OnEnable sends onEnter
}

}  // namespace Orn::UI
