/*
 * Binds a scene component to the generic machine in core/fsm.h. Start builds the inner object,
 * fills it from the scene's state list and enters the start state; after that the frame callbacks
 * drive it through Step, and each state callback becomes a message to the game object. Before
 * Start there is no inner object: getters return none or null, and setters drop their value.
 */
#include "core/finite_state_machine.h"

#include "core/asserts.h"

namespace Orn::Core {

namespace {
// The lambda keeps its own copy of the message, so later edits to the states list don't reach it.
FiniteStateMachine::FSMObject::Function Sender(const std::string& message) {
  return [message](FiniteStateMachine::FSMObject& self, float time) {
    if (engine::GameObject* go = self.go.get())
      go->SendMessage(message, time, engine::SendMessageOptions::RequireReceiver);
  };
}
}  // namespace

void FiniteStateMachine::Start() {
  TimeManager* clock = TimeManager::Instance();
  Asserts::Assert(clock != nullptr, "a FiniteStateMachine needs a TimeManager in the scene");
  // Without one the machine still runs, on a clock nobody ticks (its time stays 0).
  auto source = clock ? clock->MasterSource() : std::make_shared<TimeSource>();
  fsmObject = std::make_unique<FSMObject>(gameObject(), std::move(source));
  // States go in before SetState, since an unknown key leaves the machine stateless. A repeated id
  // is logged and the first entry stays.
  for (const StateType& s : states)
    fsmObject->AddState(s.id, Sender(s.onEnterMessage), Sender(s.onExecMessage),
                        Sender(s.onExitMessage));
  fsmObject->SetState(startState);
}

void FiniteStateMachine::Step(UpdateFunction pass) {
  if (!manualUpdate && updateFunction == pass && fsmObject) fsmObject->Update();
}

void FiniteStateMachine::ForceUpdate() {
  if (fsmObject) fsmObject->Update();
}

std::optional<int> FiniteStateMachine::GetState() const {
  return fsmObject ? fsmObject->GetState() : std::nullopt;
}

void FiniteStateMachine::SetState(int key) {
  if (fsmObject) fsmObject->SetState(key);
}

std::optional<int> FiniteStateMachine::PrevState() const {
  return fsmObject ? fsmObject->PrevState() : std::nullopt;
}

std::shared_ptr<TimeSource> FiniteStateMachine::GetTimeSource() const {
  return fsmObject ? fsmObject->GetTimeSource() : nullptr;
}

void FiniteStateMachine::SetTimeSource(std::shared_ptr<TimeSource> source) {
  if (fsmObject) fsmObject->SetTimeSource(std::move(source));
}

}  // namespace Orn::Core
