/*
 * Checks that the managers object survives scene loads, hangs itself under a level's root when the
 * new scene has one, and otherwise stays a root. Once it hangs there it would be destroyed with
 * the level, so OnLoadNewLevel must detach it before the next load.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "shell/managers_root.h"
#include "shell_fixture.h"
#include "track/level_root.h"

using engine::GameObject;

namespace {

class ManagersRootTest : public shell_testing::ShellTest {
 protected:
  ManagersRootTest() {
    // One scene without a level root and one with it, so both outcomes of a load can be produced.
    engine().catalogue().Add("Plain", [] { GameObject::Create("Scenery"); });
    engine().catalogue().Add(
        "Level", [] { GameObject::Create("Level").AddComponent<Orn::Level::LevelRoot>(); });
  }
  void Load(const std::string& scene) {
    engine().LoadScene(scene);
    Frames(1);
    ASSERT_EQ(engine().activeSceneName(), scene);
  }
};

TEST_F(ManagersRootTest, SurvivesLoadsAndHangsUnderEachLevelRoot) {
  ASSERT_TRUE(engine().StartScene("Plain"));
  GameObject& managers = GameObject::Create("Managers");
  GameObject& child = GameObject::Create("Audio");
  // A child is attached to show that the whole subtree is kept, not just the object with the
  // component.
  child.transform().SetParent(&managers.transform());
  auto& root = managers.AddComponent<ManagersRoot>();
  // These references turn false if their objects are destroyed, so survival can be tested without
  // touching a dead object.
  engine::Ref<GameObject> keep(managers), kid(child);

  Load("Plain");
  ASSERT_TRUE(keep) << "kept across a load";
  EXPECT_TRUE(kid);
  EXPECT_EQ(managers.transform().parent(), nullptr) << "no level root: stays a root";

  Load("Level");
  ASSERT_TRUE(keep);
  auto* level = engine::FindObjectOfType<Orn::Level::LevelRoot>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(managers.transform().parent(), &level->transform());

  root.OnLoadNewLevel();
  EXPECT_EQ(managers.transform().parent(), nullptr);
  Load("Plain");
  EXPECT_TRUE(keep) << "detached in time, it survives the level's unloading";
}

}  // namespace
