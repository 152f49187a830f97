#include "app/scenes/catalogue.h"

#include "app/scenes/endless_scene.h"

namespace content {

void RegisterScenes(engine::SceneCatalogue& catalogue) {
  (void)catalogue;
  catalogue.Add("Endless", BuildEndlessScene);
}

}  // namespace content
