// Controls the player rebinds: the new key or controller button drives the car, the old one
// no longer does, and the choice is there again after the game starts anew.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kits/vehicle/car_controller.h"
#include "platform/input_bindings.h"
#include "platform/json.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "race/vehicle_fixture.h"
#include "shell/display_settings.h"
#include "shell/input_binding_settings.h"

namespace {

using namespace engine;
using namespace vehicle_test;

class Rebinding : public VehicleWorld {
 protected:
  // The player's car on a road, with `keys` held and `buttons` pressed for a frame.
  vehicle::CarInputs Drive(std::initializer_list<KeyCode> keys,
                           std::initializer_list<const char*> buttons = {}) {
    Restart();
    Ground();
    auto& car = GarageCar(0, {0, 0, 0}, Quaternion::identity(), true);
    display_settings::Apply();  // as the game does on its first scene
    for (KeyCode k : keys) engine().input().QueueKey(k, true);
    for (const char* b : buttons) engine().input().QueueButton(b, true);
    Frames(1);
    return car.input;
  }
};

TEST_F(Rebinding, AReboundKeyDrivesTheCarAndSurvivesARestart) {
  EXPECT_EQ(Drive({KeyCode::UpArrow}).throttle, 1);
  EXPECT_EQ(Drive({KeyCode::T}).throttle, 0);

  input_binding_settings::RebindKey(InputAction::Throttle, KeyCode::T);
  // Space was the handbrake's: now it brakes, and the handbrake has no key left.
  input_binding_settings::RebindKey(InputAction::Brake, KeyCode::Space);
  input_binding_settings::RebindPadButton(InputAction::Handbrake, "A");
  EXPECT_EQ(PlayerPrefs::GetString("KeyBinding_Throttle"), "T");

  // Each Drive starts a new engine on the same data directory: a restart of the game.
  struct Case {
    const char* what;
    std::initializer_list<KeyCode> keys;
    std::initializer_list<const char*> buttons;
    vehicle::CarInputs expected;  // throttle, brake, steer, handbrake
  };
  const Case cases[] = {
      {"T throttles", {KeyCode::T}, {}, {1, 0, 0, 0}},
      {"the up arrow no longer does", {KeyCode::UpArrow}, {}, {0, 0, 0, 0}},
      {"nor W", {KeyCode::W}, {}, {0, 0, 0, 0}},
      {"Space brakes", {KeyCode::Space}, {}, {0, 1, 0, 0}},
      {"the down arrow no longer does", {KeyCode::DownArrow}, {}, {0, 0, 0, 0}},
      {"the controller's A pulls the handbrake", {}, {"PadA"}, {0, 0, 0, 1}},
      {"its X no longer does", {}, {"PadX"}, {0, 0, 0, 0}},
      {"steering keeps its keys", {KeyCode::A}, {}, {0, 0, -1, 0}},
  };
  for (const Case& c : cases) {
    vehicle::CarInputs got = Drive(c.keys, c.buttons);
    EXPECT_EQ(got.throttle, c.expected.throttle) << c.what;
    EXPECT_EQ(got.brake, c.expected.brake) << c.what;
    EXPECT_EQ(got.steer, c.expected.steer) << c.what;
    EXPECT_EQ(got.handbrake, c.expected.handbrake) << c.what;
  }

  // Back to the defaults on request, and kept so.
  display_settings::ResetToDefaults();
  EXPECT_FALSE(PlayerPrefs::HasKey("KeyBinding_Throttle"));
  EXPECT_EQ(Drive({KeyCode::UpArrow}).throttle, 1);
  EXPECT_EQ(Drive({KeyCode::T}).throttle, 0);
}

// A hand-edited file: names that are no key are left out with a warning; a list of nothing
// but such names keeps the default rather than leave the action without keys.
TEST_F(Rebinding, StoredNamesThatAreNoKeyAreLeftOut) {
  PlayerPrefs::SetString("KeyBinding_Throttle", "Bogus T");
  PlayerPrefs::SetString("KeyBinding_Brake", "Nonsense");
  PlayerPrefs::SetString("PadBinding_Handbrake", "Z9");
  input_binding_settings::Load();
  EXPECT_EQ(InputBindings::Get(InputAction::Throttle).keys, std::vector<KeyCode>{KeyCode::T});
  EXPECT_EQ(InputBindings::Get(InputAction::Brake), InputBindings::Default(InputAction::Brake));
  EXPECT_EQ(InputBindings::Get(InputAction::Handbrake).padButton, "X");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 3);
}

}  // namespace

// As a player does it: the settings page in the main menu takes the key, the game quits,
// and in the next game's race that key drives the car and the old one does not.
TEST(RebindingGame, AKeyChosenInTheSettingsDrivesTheRaceOfTheNextGame) {
  testing_support::TempDir dir;
  auto run = [&](const std::string& scene, const std::string& script, double seconds) {
    std::filesystem::path scriptFile = dir.path() / "script.txt";
    std::ofstream(scriptFile) << script;
    std::filesystem::path summary = dir.path() / "summary.json";
    std::string cmd = std::string(RACER_BINARY) + " --headless --scene " + scene + " --seconds " +
                      std::to_string(seconds) + " --data-dir " + (dir.path() / "D").string() +
                      " --input " + scriptFile.string() + " --summary " + summary.string() + " > " +
                      (dir.path() / "out.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0)
        << Storage::ReadFile((dir.path() / "out.txt").string()).value_or("");
    return Json::parse(Storage::ReadFile(summary.string()).value_or("{}"));
  };
  run("MainMenu",
      "0 scene MainMenu\n"
      "0.5 click CloseOffer\n"
      "+0.2 click OpenSettings\n"
      "+0.2 click OpenPlayerSettings\n"
      "+0.2 click RebindKey(Throttle)\n"
      "+0.2 down T\n"
      "+0.1 up T\n",
      2);
  Json settings =
      Json::parse(Storage::ReadFile((dir.path() / "D" / "settings.json").string()).value_or("{}"));
  EXPECT_EQ(settings.value("KeyBinding_Throttle", ""), "T");

  Json withT = run("GamePlay", "0 scene GamePlay\n0.5 down T\n", 10);
  Json withUp = run("GamePlay", "0 scene GamePlay\n0.5 down UpArrow\n", 10);
  EXPECT_GT(withT["race"]["distance"].get<double>(), 30) << withT["race"].dump();
  EXPECT_LT(withUp["race"]["distance"].get<double>(), 1) << withUp["race"].dump();
}
