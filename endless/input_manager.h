// Turns the arrow keys, or the on-screen "LEFT"/"RIGHT" buttons, into one-frame lane
// commands that repeat while a direction is held.
#pragma once

#include "platform/scene.h"

class InputManager : public engine::Behaviour {
 public:
  static InputManager* Instance();

  bool keyboardControls = true;
  float nextInputCheckDelay = 0.1f;
  // Shared by both directions; 0.5 only matters for a key held when the scene starts.
  float inputCheckDelay = 0.5f;

  bool Left() const { return left_; }
  bool Right() const { return right_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // One frame of sampling from explicit edges; Update feeds it from the input source.
  struct Edges {
    bool down = false, up = false, held = false;
  };
  void Sample(Edges leftEdges, Edges rightEdges, float deltaTime);

 private:
  bool Command(const Edges& e, float deltaTime);
  bool left_ = false;
  bool right_ = false;
  static engine::Ref<InputManager> instance_;
};
