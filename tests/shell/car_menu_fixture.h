// The car menu's scene on a fresh world, with the walk to its track screen.
#pragma once

#include <string>

#include "menu_fixture.h"
#include "platform/engine.h"
#include "shell/menu_manager.h"

namespace menu_testing {

class CarMenuTest : public MenuTest {
 protected:
  MenuManager& Menu() { return *engine::FindObjectOfType<MenuManager>(); }
  void Open() {
    StartAt("CarMenu");
    ASSERT_NE(engine::FindObjectOfType<MenuManager>(), nullptr);
  }
  // Main → garage → select → mode → track screen.
  void ToTrackScreen(const std::string& mode) {
    Press("VehicleSelect");
    Press("ChooseVehicle");
    Press("OnClickModeBtn(" + mode + ")");
    ASSERT_EQ(Menu().state, MenuManager::State::TrackSelect);
  }
  // A stand-in race or endless scene, so loads have somewhere to go.
  void AddScene(const std::string& name) {
    engine().catalogue().Add(name, [] {});
  }
  std::string PromptTitle() { return Menu().prompt.title->text; }
  std::string PromptMessage() { return Menu().prompt.message->text; }
};

}  // namespace menu_testing
