/*
 * Builds a cover with a title and a bar on the caller's canvas, switches it off, and returns
 * pointers to the cover and the bar.
 */
#include "app/scenes/loading_screen.h"

#include "app/scenes/menu_widgets.h"

using namespace engine;
using namespace content::widgets;

namespace content {

LoadingScreenParts BuildLoadingScreen(GameObject& canvas) {
  GameObject& screen = FullPanel(canvas, "LoadingScreen", palette::kBackdrop);
  Label(screen, "Title", "LOADING...", {0, 40}, {600, 70}, 44).bold = true;
  Image& bar = FillBar(screen, "LoadingBar", {0, -50}, {640, 26}, palette::kAccent);
  screen.SetActive(false);
  return {&screen, &bar};
}

}  // namespace content
