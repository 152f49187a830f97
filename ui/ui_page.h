// One screen of the page layer. It registers with the UIManager when created, starts hidden,
// and announces through its signals when the manager enters and leaves it.
#pragma once

#include "core/intrusive_list.h"
#include "core/signal.h"

namespace Orn::UI {

class UIPage : public IntrusiveListNode<UIPage> {
 public:
  Core::Signal onEnter = Core::Signal::Create<UIPage>();
  Core::Signal onExit = Core::Signal::Create<UIPage>();
  // Set in the scene: go to this page as soon as it is created.
  bool showOnAwake = false;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // While set, being shown does not count as entering (the page is being created).
  bool awakeGuard = false;
};

}  // namespace Orn::UI
