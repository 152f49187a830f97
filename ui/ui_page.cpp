/*
 * Ties a page's lifetime to its registration with the UIManager.
 */
#include "ui/ui_page.h"

#include "ui/ui_manager.h"

namespace Orn::UI {

void UIPage::Awake() {
  awakeGuard = true;
  UIManager* manager = UIManager::Get();
  // Registration has to precede GoToPage, which shows only pages found in the manager's list.
  if (manager) manager->AddPage(*this);
  gameObject().SetActive(false);
  if (showOnAwake && manager) manager->GoToPage(this);
  awakeGuard = false;
}

void UIPage::OnEnable() {
  if (!awakeGuard) onEnter.Invoke(this);
}

void UIPage::OnDestroy() {
  if (UIManager* manager = UIManager::Registered()) manager->RemovePage(*this);
}

}  // namespace Orn::UI
