#include "app/scenes/catalogue.h"

namespace content {

void RegisterScenes(engine::SceneCatalogue& catalogue) {
  (void)catalogue;
}

}  // namespace content
