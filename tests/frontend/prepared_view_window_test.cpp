// The main view's meshes are worked out before the frame before is shown: what is drawn must
// be what the scene holds when it is drawn, never a plan left from an earlier frame or size.
#include <GL/gl.h>

#include <functional>

#include "frontend/scene_renderer.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

using PreparedViewTest = WindowTest;

TEST_F(PreparedViewTest, DrawsWhatTheSceneHoldsWhenDrawn) {
  Open([] { BuildRoadScene({0, 6, 0}); });
  Step(2);
  frontend::TextureCache textures;
  auto picture = [&](frontend::SceneRenderer& renderer, bool prepare) {
    renderer.Collect();
    if (prepare) renderer.Prepare(width(), height(), {});
    renderer.Draw(width(), height(), {});
    return frontend::ReadFrame(width(), height());
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"camera turned",
       [] {
         Camera::main()->transform().Rotate({0, 25, 0});
       }},
      {"car moved",
       [] {
         GameObject::Find("Car")->transform().Translate({2.5f, 0, 6});
       }},
      {"car hidden", [] { GameObject::Find("Car")->SetActive(false); }},
  };
  frontend::SceneRenderer kept(textures);
  for (const Change& c : changes) {
    // Prepared and drawn, then changed and drawn with no Prepare: as a fresh renderer draws it.
    frontend::Picture before = picture(kept, true);
    c.apply();
    frontend::Picture after = picture(kept, false);
    frontend::SceneRenderer fresh(textures);
    frontend::Picture expected = picture(fresh, false);
    EXPECT_GT(Changed(before, expected, 0, 0, width(), height()), 100) << c.what;
    EXPECT_TRUE(after.rgba == expected.rgba) << c.what;
    // Prepared for another size, the plan is not taken for this one.
    kept.Collect();
    kept.Prepare(width() / 2, height() / 2, {});
    kept.Draw(width(), height(), {});
    EXPECT_TRUE(frontend::ReadFrame(width(), height()).rgba == expected.rgba) << c.what;
  }
}

}  // namespace
}  // namespace frontend_test
