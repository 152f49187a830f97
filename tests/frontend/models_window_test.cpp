// The car models and what the graphics levels change, as the window draws them: every car
// stands apart from the others in outline, HIGH draws the sun's shadows that LOW does not,
// and a lamp's lens glows when its light is turned up.
#include <string>
#include <vector>

#include "app/scenes/car_models.h"
#include "app/scenes/garage_cars.h"
#include "frontend/scene_fade.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

// Which pixels the car covers: everything that is not the sky.
std::vector<bool> Outline(const frontend::Picture& p) {
  std::vector<bool> mask(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      mask[static_cast<size_t>(y) * p.width + x] = !Near(At(p, x, y), kSky, 6);
  return mask;
}

class ModelsWindowTest : public WindowTest {
 protected:
  void TearDown() override {
    QualitySettings::SetLevel(QualitySettings::kLevels - 1);  // process-wide
    WindowTest::TearDown();
  }
};

// Seen side-on at one size, so only the shape can tell them apart.
TEST_F(ModelsWindowTest, EveryCarModelHasItsOwnOutline) {
  std::string shown = "Sedan";  // the model the next start of the scene builds
  Open([&shown] {
    MakeCamera();
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition({0, 0.2f, 1});
    car.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    const content::CarModel* model = content::TrafficModel(shown);
    for (int i = 0; !model && i < content::kCarCount; ++i)
      if (content::GarageCarModel(i).name == shown) model = &content::GarageCarModel(i);
    ASSERT_NE(model, nullptr) << shown;
    content::BuildCarBody(car, *model, MakeMaterial("paint", kCar), 1.9f, 4.4f);
    for (int i = 0; i < 4; ++i) {
      GameObject& pivot = GameObject::Create("Wheel");
      pivot.transform().SetParent(&car.transform(), false);
      pivot.transform().SetLocalPosition(
          {(i % 2 ? 1 : -1) * 0.85f, model->wheelRadius, (i < 2 ? 1 : -1) * model->axle * 4.4f});
      content::BuildCarWheel(pivot, model->wheelRadius, 0.26f, MakeMaterial("rim", kHud),
                             model->rimBars);
    }
  });
  struct Group {
    const char* what;
    std::vector<std::string> names;
  };
  std::vector<Group> groups{{"garage", {}},
                            {"traffic", {"Sedan", "Hatch", "Pickup", "Van", "Truck", "Bus"}}};
  for (int i = 0; i < content::kCarCount; ++i)
    groups[0].names.push_back(content::GarageCarModel(i).name);
  for (const Group& g : groups) {
    std::vector<std::vector<bool>> outlines;
    for (const std::string& n : g.names) {
      shown = n;
      engine().StartScene("Test");
      Step(static_cast<int>(frontend::SceneFade::kSeconds * 60) + 2);  // past the fade-in
      outlines.push_back(Outline(window_->Capture()));
    }
    for (size_t a = 0; a < outlines.size(); ++a) {
      int covered = 0;
      for (bool b : outlines[a]) covered += b;
      EXPECT_GT(covered, 20000) << g.names[a] << " fills too little of the picture";
      for (size_t b = a + 1; b < outlines.size(); ++b) {
        int differ = 0;
        for (size_t k = 0; k < outlines[a].size(); ++k) differ += outlines[a][k] != outlines[b][k];
        // A few per cent of the car: the cabin, the nose or the tail stand elsewhere.
        EXPECT_GT(differ, covered / 25) << g.what << ": " << g.names[a] << " and " << g.names[b];
      }
    }
  }
}

// A slab held over the ground with the sun straight above it.
void BuildSlabScene() {
  MakeCamera();
  auto& sun = GameObject::Create("Sun");
  sun.AddComponent<Light>().type = LightType::Directional;
  sun.transform().SetRotation(Quaternion::Euler(90, 0, 0));
  RenderSettings::Current().sun = sun.GetComponent<Light>();
  RenderSettings::Current().ambientLight = {0.3f, 0.3f, 0.3f, 1};
  MakeMesh("Ground", PrimitiveType::Plane, {0, 0, 20}, {60, 1, 80}, kRoad);
  MakeMesh("Slab", PrimitiveType::Box, {0, 1.5f, 8}, {3, 0.4f, 3}, kCar);
}

TEST_F(ModelsWindowTest, HighDrawsTheSunsShadowsAndLowDoesNot) {
  Open(BuildSlabScene);
  Vector2 under = Project({0, 0, 8}, width(), height());
  Vector2 open = Project({-5, 0, 8}, width(), height());
  auto brightness = [&](Vector2 at) {
    Pixel p = At(window_->Capture(), static_cast<int>(at.x), static_cast<int>(at.y));
    return p.r + p.g + p.b;
  };
  struct Level {
    int level;
    bool shadows;
  };
  int lit = 0;
  for (Level l : {Level{0, false}, Level{1, false}, Level{2, true}}) {
    SCOPED_TRACE("graphics level " + std::to_string(l.level));
    QualitySettings::SetLevel(l.level);
    Step(1);
    int shade = brightness(under), bright = brightness(open);
    if (l.level == 0) lit = bright;
    EXPECT_NEAR(bright, lit, 6) << "the open ground is lit alike at every level";
    if (l.shadows)
      EXPECT_LT(shade, bright * 0.75f) << shade << " under the slab, " << bright << " beside it";
    else
      EXPECT_NEAR(shade, bright, 6);
  }
}

// Traffic lamps are lights with their lens on the same object: the lamp logic turns the
// light, and the lens follows.
TEST_F(ModelsWindowTest, ALensGlowsWithItsLight) {
  Open([] {
    MakeCamera();
    GameObject& lamp =
        MakeMesh("BrakeL", PrimitiveType::Box, {0, 3, 2}, {2, 2, 0.2f}, {0.4f, 0.03f, 0.03f, 1});
    auto& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    light.color = {1, 0.05f, 0.05f, 1};
    light.intensity = 0;
  });
  Vector2 at = Project({0, 3, 2}, width(), height());
  Step(1);
  Pixel off = At(window_->Capture(), static_cast<int>(at.x), static_cast<int>(at.y));
  GameObject::Find("BrakeL")->GetComponent<Light>()->intensity = 1;
  Step(1);
  Pixel on = At(window_->Capture(), static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(on.r, off.r + 80) << off.r << " -> " << on.r;
  EXPECT_LT(on.g, 80);
}

}  // namespace
}  // namespace frontend_test
