// A state machine for screens: each state adds a GUI pass run by GUIUpdate.
#pragma once

#include <map>

#include "core/fsm.h"

namespace Orn::UI {

class UIController : public Core::FSM::Object<UIController, int> {
 public:
  using Core::FSM::Object<UIController, int>::Object;

  void AddState(int key, Function onEnter, Function onExec, Function onGUIExec, Function onExit) {
    Object::AddState(key, std::move(onEnter), std::move(onExec), std::move(onExit));
    onGUIExecDict.emplace(key, std::move(onGUIExec));  // a rejected duplicate keeps the first
  }
  void SetState(int key) {
    Object::SetState(key);
    auto it = onGUIExecDict.find(key);
    onGUIExec = it == onGUIExecDict.end() ? Function() : it->second;
  }
  void GUIUpdate() {
    if (onGUIExec) onGUIExec(*this, timeSource->TotalTime());
  }

 private:
  std::map<int, Function> onGUIExecDict;
  Function onGUIExec;
};

}  // namespace Orn::UI
