// The game's view of scene loading on the running engine.
#pragma once

#include <memory>
#include <string>

#include "platform/routine.h"

namespace engine {

namespace SceneManager {
// Replaces the scene at the end of this frame; an unknown name logs an error and does nothing.
void LoadScene(const std::string& name);
void LoadScene(int buildIndex);
// Progress rises over the next frames to 0.9; the scene activates on a later frame once
// allowSceneActivation is true, and then the operation is done.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
std::string GetActiveSceneName();
int GetActiveSceneIndex();
}  // namespace SceneManager

}  // namespace engine
