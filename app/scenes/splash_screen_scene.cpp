// "SplashScreen": the title card shown while progress loads, then the main menu.
#include "app/scenes/splash_screen_scene.h"

#include "app/scenes/services_object.h"
#include "app/scenes/ui_kit.h"
#include "shell/kbr_splash_screen.h"

namespace content {

void BuildSplashScreen() {
  AddServicesObject();

  engine::GameObject& canvas = ui::Canvas("SplashCanvas");
  ui::Backdrop(canvas, "Background", ui::kNight);
  // The stripe covers y 13 to 27, in the gap between the title, which ends at 40, and the tagline,
  // which starts at -45.
  ui::Panel(canvas, "Stripe", {0, 20}, {1280, 14}, ui::kAccent);
  ui::Label(canvas, "Title", "RACER", {0, 110}, {900, 140}, 110, ui::kInk, true);
  ui::Label(canvas, "Tagline", "Highway. Career. Tournament.", {0, -70}, {900, 50}, 30,
            ui::kAccent);
  ui::Label(canvas, "Loading", "Loading...", {0, -260}, {400, 40}, 24, ui::kMuted);

  // The timer component gets an object of its own, outside the canvas; its target scene and wait
  // are set here.
  auto& splash = engine::GameObject::Create("SplashScreen").AddComponent<Kbr_SplashScreen>();
  splash.NextScene = Scenes::MainMenu;
  splash.WaitTime = 3.0f;
}

}  // namespace content
