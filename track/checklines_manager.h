// Watches the checklines of its hierarchy once a frame and sends "OnCheckline" to every
// moving level object that crossed one since the previous frame, within the line's width.
#pragma once

#include <vector>

#include "platform/scene.h"
#include "track/checkline.h"

namespace Orn::Level {

class ChecklinesManager : public engine::Behaviour {
 public:
  // The argument of "OnCheckline".
  struct Message {
    Checkline* checkline = nullptr;
    bool front = false;  // crossed in the direction of perpendicularAxis
  };

  const std::vector<engine::Ref<Checkline>>& Checklines() const { return checklines; }

  void Awake() override;
  void Update() override;

 private:
  std::vector<engine::Ref<Checkline>> checklines;
};

}  // namespace Orn::Level
