// The race in the window, the autopilot driving: the road ahead, the player's car and every
// label of the head-up display are drawn where the scene has them, each checked by hiding it
// and seeing its place (and only its place, for a label) change. Set RACER_TEST_SHOTS to a
// folder to keep the picture.
#include <cmath>
#include <string>

#include "app/scenes/catalogue.h"
#include "frontend/screenshot.h"
#include "kits/racing/race_manager.h"
#include "kits/vehicle/car_controller.h"
#include "platform/run_summary.h"
#include "race/track_data.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

// Turns the point into camera space, divides by its depth and maps the result to pixels, with y
// flipped because window rows count downwards. On a 1280×720 window a point straight ahead gives
// (640, 360). It needs a main camera and a point in front of it: one behind would still give
// coordinates, mirrored through the centre.
Vector2 ThroughCamera(Vector3 p, int w, int h) {
  Camera* cam = Camera::main();
  Vector3 local =
      Quaternion::Inverse(cam->transform().rotation()) * (p - cam->transform().position());
  // The field of view is the full vertical angle in degrees, so π/360 halves it and converts it to
  // radians at once: 60 gives a t of about 0.577.
  float t = std::tan(cam->fieldOfView * 3.14159265f / 360), aspect = static_cast<float>(w) / h;
  return {(local.x / local.z / (t * aspect) + 1) / 2 * w, (1 - local.y / local.z / t) / 2 * h};
}

class RaceWindowTest : public WindowTest {
 protected:
  // Counts the pixels in the box that change when the object is hidden. Step is not called between
  // the captures, so the race does not move on and add differences. The object is left active, so
  // pass one that is already showing.
  int Footprint(GameObject& go, int x0, int y0, int x1, int y1) {
    frontend::Picture with = window_->Capture();
    go.SetActive(false);
    frontend::Picture without = window_->Capture();
    go.SetActive(true);
    return Changed(with, without, x0, y0, x1, y1);
  }
};

TEST_F(RaceWindowTest, RoadCarAndHeadUpDisplayAreDrawnWhereTheSceneHasThem) {
  SceneCatalogue catalogue;
  content::RegisterScenes(catalogue);
  ASSERT_GE(catalogue.IndexOf("GamePlay"), 0);
  // Set before Open builds the scene, so the flag is in place whenever the race first reads it.
  engine().GetService<RunContext>().autopilot = true;
  Open([&catalogue] { catalogue.At(catalogue.IndexOf("GamePlay"))->build(); });
  // 480 frames, eight seconds at 60 a second; the Racing state and the speed above 40 checked
  // below depend on this run.
  Step(60 * 8);  // past GO and up to speed
  auto* race = FindObjectOfType<racing::RaceManager>();
  ASSERT_TRUE(race);
  ASSERT_EQ(race->state(), racing::RaceState::Racing);
  int w = width(), h = height();
  if (const char* dir = std::getenv("RACER_TEST_SHOTS"))
    frontend::WritePng(window_->Capture(), std::string(dir) + "/race.png");

  GameObject& car = *race->player;
  Transform* visual = car.transform().Find("Visual");
  ASSERT_TRUE(visual);
  Vector2 c = ThroughCamera(visual->position() + Vector3{0, 0.6f, 0}, w, h);
  ASSERT_TRUE(c.x > 0 && c.x < w && c.y > 0 && c.y < h) << c.x << "," << c.y;
  // The box is 120 by 80, about 9600 pixels, so nearly a third must change.
  EXPECT_GT(Footprint(visual->gameObject(), static_cast<int>(c.x) - 60, static_cast<int>(c.y) - 40,
                      static_cast<int>(c.x) + 60, static_cast<int>(c.y) + 40),
            3000);

  // The road 25 m ahead of the car, on the racing line.
  const vehicle::RacingLine& line = race->racingLine();
  float along = line.Project(car.transform().position()).distance;
  Vector2 r = ThroughCamera(line.PointAt(along + 25), w, h);
  ASSERT_TRUE(r.x > 0 && r.x < w && r.y > 0 && r.y < h) << r.x << "," << r.y;
  TrackData* data = FindObjectOfType<TrackData>();
  ASSERT_TRUE(data);
  Transform* road = data->transform().Find("Road");
  ASSERT_TRUE(road);
  // Distant road is foreshortened, so this box is only 16 pixels high: 800 of about 1920 must
  // change.
  EXPECT_GT(Footprint(road->gameObject(), static_cast<int>(r.x) - 60, static_cast<int>(r.y) - 8,
                      static_cast<int>(r.x) + 60, static_cast<int>(r.y) + 8),
            800);

  // The labels say what the race says.
  auto text = [](const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<Text>()->text : std::string("<none>");
  };
  EXPECT_EQ(text("LapText"), "1/" + std::to_string(race->laps()));
  // The sign is dropped before rounding, so -87.6 would read 88.
  int kmh = static_cast<int>(std::lround(std::fabs(race->playerController()->speedKmh())));
  EXPECT_GT(kmh, 40);
  EXPECT_EQ(text("SpeedText"), std::to_string(kmh));
  EXPECT_EQ(text("GearText"), std::to_string(race->playerController()->gear()));
  EXPECT_EQ(text("RaceTimeText"), racing::FormatRaceTime(race->raceTime()));

  for (const char* name : {"SpeedText", "GearText", "PositionText", "LapText", "RaceTimeText",
                           "CurrentLapText", "BestLapText"}) {
    GameObject* label = GameObject::Find(name);
    ASSERT_TRUE(label) << name;
    Rect rr = label->GetComponent<RectTransform>()->CanvasRect();
    // Canvas y grows upwards, so the top left corner is y plus height and the bottom right is y
    // itself.
    Vector2 a = frontend::CanvasToWindow({rr.x, rr.y + rr.height}, w, h);
    Vector2 b = frontend::CanvasToWindow({rr.x + rr.width, rr.y}, w, h);
    int inside = Footprint(*label, static_cast<int>(a.x), static_cast<int>(a.y),
                           static_cast<int>(b.x), static_cast<int>(b.y));
    EXPECT_GT(inside, 40) << name;
    // The same comparison over the whole window. Equal counts mean nothing changed outside the
    // label's rectangle: 900 inside but 905 overall would be five stray pixels.
    frontend::Picture with = window_->Capture();
    label->SetActive(false);
    frontend::Picture without = window_->Capture();
    label->SetActive(true);
    EXPECT_EQ(Changed(with, without, 0, 0, w, h), inside) << name;
  }
}

}  // namespace
}  // namespace frontend_test
