// Scenes of the menus on a fresh world: start one, press its buttons by name, read its
// widgets.
#pragma once

#include <string>

#include "app/scenes/catalogue.h"
#include "platform/ads.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"
#include "shell_fixture.h"

namespace menu_testing {

class MenuTest : public shell_testing::ShellTest {
 protected:
  void StartAt(const std::string& scene) {
    if (engine().catalogue().IndexOf(scene) < 0) content::RegisterScenes(engine().catalogue());
    ASSERT_TRUE(engine().StartScene(scene));
    Frames(1);
  }
  // A saved record as a previous run left it.
  void SaveRecord(const std::function<void(SaveData&)>& edit) {
    LoadFresh();
    edit(*SaveData::Instance);
    Kbr_SaveLoad::SaveProgress();
    RestartGame();
  }
  static engine::GameObject* Object(const std::string& name) {
    engine::GameObject* found = nullptr;
    engine::Engine::Current().ForEachObject([&](engine::GameObject& go) {
      if (!found && go.name == name) found = &go;
    });
    return found;
  }
  static bool Shown(const std::string& name) {
    engine::GameObject* go = Object(name);
    return go && go->activeInHierarchy();
  }
  // A player's press: the button must be shown and interactable.
  static void Press(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    ASSERT_NE(go, nullptr) << "no shown button " << name;
    auto* button = go->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->Press()) << name << " is not interactable";
  }
  static std::string TextOf(const std::string& name) {
    engine::GameObject* go = Object(name);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no label " + name + ">";
  }
  engine::ads::AdService& Ads() { return engine().GetService<engine::ads::AdService>(); }
  size_t Banners() { return Ads().VisibleBanners().size(); }
};

}  // namespace menu_testing
