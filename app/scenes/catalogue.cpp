#include "app/scenes/catalogue.h"

#include "app/scenes/car_menu_scene.h"
#include "app/scenes/consent_scene.h"
#include "app/scenes/endless_scene.h"
#include "app/scenes/level_selection_scene.h"
#include "app/scenes/main_menu_scene.h"
#include "app/scenes/missions_scene.h"
#include "app/scenes/player_selection_scene.h"
#include "app/scenes/race_scene.h"
#include "app/scenes/splash_screen_scene.h"

namespace content {

// Build order. The game loads scenes by name; loading by index follows the Scenes
// enumeration (SplashScreen 0, MainMenu 1, LevelSelection 2, PlayerSelection 3, GamePlay 4,
// Missions 5). The consent screen, the car menu, Endless and the car menu's track scenes come
// after.
void RegisterScenes(engine::SceneCatalogue& catalogue) {
  catalogue.Add("SplashScreen", BuildSplashScreen);
  catalogue.Add("MainMenu", BuildMainMenu);
  catalogue.Add("LevelSelection", BuildLevelSelection);
  catalogue.Add("PlayerSelection", BuildPlayerSelection);
  catalogue.Add("GamePlay", BuildRaceScene);
  catalogue.Add("Missions", BuildMissionsScene);
  catalogue.Add("Consent", BuildConsent);
  catalogue.Add("CarMenu", BuildCarMenu);
  catalogue.Add("Endless", BuildEndlessScene);
  // Each track of the car menu is the race scene under the track's own name, so that best
  // times (kept by scene name) stay per track.
  for (int i = 0; i < kCarMenuTracks; ++i)
    catalogue.Add(TrackSceneName(i), [i] { BuildTrackScene(i); });
}

}  // namespace content
