/*
 * Looks up the current engine on every call and hands the request straight to it, so no scene
 * state is kept here and names and build indexes pass through unchecked for the engine to resolve.
 */
#include "platform/scene_manager.h"

#include "platform/engine.h"

namespace engine::SceneManager {

void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
  return Engine::Current().LoadSceneAsync(name);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
  return Engine::Current().LoadSceneAsync(buildIndex);
}
std::string GetActiveSceneName() { return Engine::Current().activeSceneName(); }
int GetActiveSceneIndex() { return Engine::Current().activeSceneIndex(); }

}  // namespace engine::SceneManager
