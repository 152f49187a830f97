/*
 * Awake makes this object and its children persistent and listens for scene loads. A load that
 * brings a level root hangs the object under it, so OnLoadNewLevel must detach it before that
 * level is destroyed.
 */
#include "shell/managers_root.h"

#include "platform/engine.h"
#include "track/level_root.h"

using namespace engine;

void ManagersRoot::Awake() {
  for (Transform* child : transform().children()) DontDestroyOnLoad(child->gameObject());
  DontDestroyOnLoad(gameObject());
  loaded_ = Engine::Current().sceneLoaded.Subscribe(
      [this](const std::string& scene) { OnSceneLoaded(scene); });
}

void ManagersRoot::OnDestroy() {
  if (loaded_ && Engine::HasCurrent()) Engine::Current().sceneLoaded.Unsubscribe(loaded_);
  loaded_ = 0;
}

void ManagersRoot::OnSceneLoaded(const std::string&) {
  if (auto* level = FindObjectOfType<Orn::Level::LevelRoot>())
    transform().SetParent(&level->transform());
}

void ManagersRoot::OnLoadNewLevel() {
  transform().SetParent(nullptr);
}
