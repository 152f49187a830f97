// The parent of the manager objects: kept across scene loads, and hung under each new
// level's root so that level queries see the managers as part of the level.
#pragma once

#include <string>

#include "platform/events.h"
#include "platform/scene.h"

class ManagersRoot : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
  // Back to a root object of its own (before the level it hangs under goes away).
  void OnLoadNewLevel();

 private:
  void OnSceneLoaded(const std::string& scene);
  engine::EventHandle loaded_ = 0;
};
