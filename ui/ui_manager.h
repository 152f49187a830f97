// The page manager: the registered pages, in registration order, and the one shown.
#pragma once

#include "core/intrusive_list.h"
#include "core/manager.h"
#include "ui/ui_page.h"

namespace Orn::UI {

class UIManager : public Manager<UIManager> {
 public:
  void AddPage(UIPage& page) { pages.Add(page); }
  void RemovePage(UIPage& page);
  // Leaves the shown page (onExit, hidden), then shows `page` if it is registered.
  void GoToPage(UIPage* page);
  UIPage* CurrentPage() const { return current.get(); }
  const Core::IntrusiveList<UIPage>& Pages() const { return pages; }

 private:
  Core::IntrusiveList<UIPage> pages;
  engine::Ref<UIPage> current;
};

}  // namespace Orn::UI
