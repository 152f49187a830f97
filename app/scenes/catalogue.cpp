#include "app/scenes/catalogue.h"

#include "app/scenes/car_menu_scene.h"
#include "app/scenes/consent_scene.h"
#include "app/scenes/endless_scene.h"
#include "app/scenes/main_menu_scene.h"
#include "app/scenes/splash_screen_scene.h"

namespace content {

// Build order. The game loads scenes by name; the first five indices still follow the
// Scenes enumeration (SplashScreen 0, MainMenu 1, LevelSelection 2, PlayerSelection 3,
// GamePlay 4) so that loading by index agrees with it. Consent, CarMenu, Endless and the
// track scenes come after those five.
void RegisterScenes(engine::SceneCatalogue& catalogue) {
  catalogue.Add("SplashScreen", BuildSplashScreen);
  catalogue.Add("MainMenu", BuildMainMenu);
  // LevelSelection, PlayerSelection, GamePlay go here, in that order.
  catalogue.Add("Consent", BuildConsent);
  catalogue.Add("CarMenu", BuildCarMenu);
  catalogue.Add("Endless", BuildEndlessScene);
}

}  // namespace content
