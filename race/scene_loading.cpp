/*
 * Starts a scene load after an optional wait and copies its progress to a bar; FollowLoad leaves
 * the bar alone until LoadAfter has filled the handle.
 */
#include "race/scene_loading.h"

#include "platform/scene_manager.h"

namespace scene_loading {

float BarFill(float progress) {
  return progress >= 0.9f ? 1.0f : progress;
}

// The handle is written after the wait, so `async` must outlive the routine.
engine::Routine LoadAfter(float waitSeconds, std::string scene,
                          std::shared_ptr<engine::AsyncOperation>* async) {
  if (waitSeconds > 0) co_await engine::WaitForSeconds(waitSeconds);
  *async = engine::SceneManager::LoadSceneAsync(scene);
}

void FollowLoad(const std::shared_ptr<engine::AsyncOperation>& async, engine::Image* bar) {
  if (async && bar) bar->fillAmount = BarFill(async->progress());
}

}  // namespace scene_loading
