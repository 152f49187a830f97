// A state machine set up in the scene: each state names the messages its object receives on
// enter, on each step and on exit, with the clock's time as argument.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/fsm.h"
#include "platform/scene.h"

namespace Orn::Core {

class FiniteStateMachine : public engine::Behaviour {
 public:
  enum class UpdateFunction { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

  struct StateType {
    int id = 0;
    std::string onEnterMessage;
    std::string onExecMessage;
    std::string onExitMessage;
  };

  class FSMObject : public FSM::Object<FSMObject, int> {
   public:
    FSMObject(engine::GameObject& go, std::shared_ptr<TimeSource> source)
        : FSM::Object<FSMObject, int>(std::move(source)), go(&go) {}
    engine::Ref<engine::GameObject> go;
  };

  // Set in the scene.
  bool manualUpdate = false;
  UpdateFunction updateFunction = UpdateFunction::Update;
  std::vector<StateType> states;
  int startState = 0;

  std::optional<int> GetState() const;
  void SetState(int key);
  std::optional<int> PrevState() const;
  std::shared_ptr<TimeSource> GetTimeSource() const;
  void SetTimeSource(std::shared_ptr<TimeSource> source);
  // One step, whatever manualUpdate and updateFunction say.
  void ForceUpdate();

  void Start() override;
  void Update() override { Step(UpdateFunction::Update); }
  void LateUpdate() override { Step(UpdateFunction::LateUpdate); }
  void FixedUpdate() override { Step(UpdateFunction::FixedUpdate); }

 protected:
  std::unique_ptr<FSMObject> fsmObject;

 private:
  void Step(UpdateFunction pass);
};

}  // namespace Orn::Core
