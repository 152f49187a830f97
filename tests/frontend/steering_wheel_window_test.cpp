// The race's on-screen steering wheel in the window: a round wheel, not the square it is laid
// out in, wearing the face colour of the pads painted like it, its spokes turning as a player
// drags it round with the mouse. Set RACER_TEST_SHOTS to a folder to keep the pictures.
#include <cmath>
#include <string>

#include "app/scenes/race_cars.h"
#include "frontend/screenshot.h"
#include "frontend/wheel_look.h"
#include "kits/vehicle/mobile_controls.h"
#include "kits/vehicle/player_car_input.h"
#include "kits/vehicle/vehicle_settings.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

class SteeringWheelWindowTest : public WindowTest {
 protected:
  // The test scenes' sky, a player's car out of sight behind the camera, and its controls.
  void OpenWheel() {
    Open([this] {
      MakeCamera();
      vehicle::VehicleSettings::Instance().mobileControllerType =
          vehicle::MobileControllerType::SteeringWheel;
      GameObject& car = content::BuildRaceCar(0, {{0, 0, -40}, Quaternion::identity()}, true);
      controls_ = &vehicle::MobileControls::Build(MakeCanvas().transform(),
                                                  car.GetComponent<vehicle::PlayerCarInput>());
      input_ = car.GetComponent<vehicle::PlayerCarInput>();
    });
    Step(2);
    ASSERT_TRUE(controls_ && controls_->wheel && input_);
    box_ = controls_->wheel->GetComponent<RectTransform>()->CanvasRect();
    radius_ = box_.width / 2;
    width_ = width();
    height_ = height();
  }
  // A window pixel at `radius` (fraction of the wheel's) and `degrees` (counter-clockwise from
  // the right) about the wheel's centre.
  Vector2 OnWheel(float radius, float degrees) const {
    float a = degrees * 3.14159265f / 180;
    Vector2 c = box_.center();
    return frontend::CanvasToWindow(
        {c.x + radius * radius_ * std::cos(a), c.y + radius * radius_ * std::sin(a)}, width_,
        height_);
  }
  Pixel Sample(const frontend::Picture& p, Vector2 at) const {
    return At(p, static_cast<int>(at.x), static_cast<int>(at.y));
  }
  // The frame as drawn, and the same with the wheel hidden.
  void Shoot(frontend::Picture& with, frontend::Picture& without) {
    with = window_->Capture();
    controls_->wheel->SetActive(false);
    without = window_->Capture();
    controls_->wheel->SetActive(true);
  }
  static bool Same(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 6;
  }

  vehicle::MobileControls* controls_ = nullptr;
  vehicle::PlayerCarInput* input_ = nullptr;
  Rect box_;
  float radius_ = 1;
  int width_ = 1, height_ = 1;
};

TEST_F(SteeringWheelWindowTest, ARoundWheelWhoseSpokesTurnWithTheSteering) {
  OpenWheel();
  frontend::Picture with, without;
  Shoot(with, without);
  if (const char* dir = std::getenv("RACER_TEST_SHOTS"))
    frontend::WritePng(with, std::string(dir) + "/steering_wheel.png");

  // The hand-brake pad has the wheel's paint and the same raised face: the middle of the rim
  // shows that face's colour, as the pad does beside its label.
  GameObject* hand = GameObject::Find("HANDBRAKE");
  ASSERT_TRUE(hand);
  Rect pad = hand->GetComponent<RectTransform>()->CanvasRect();
  const Pixel face = Sample(
      with, frontend::CanvasToWindow({pad.x + pad.width * 0.12f, pad.center().y}, width_, height_));
  auto wheelColour = [&](Pixel p) {
    return std::abs(p.r - face.r) <= 14 && std::abs(p.g - face.g) <= 14 &&
           std::abs(p.b - face.b) <= 14;
  };
  ASSERT_FALSE(wheelColour(Sample(without, OnWheel(0.89f, 0))));
  const float rimMiddle = (frontend::kWheelRimInner + 1) / 2;
  for (float degrees : {0.0f, 150.0f, 200.0f, 250.0f, 300.0f, 340.0f}) {
    SCOPED_TRACE(degrees);
    Pixel p = Sample(with, OnWheel(rimMiddle, degrees));
    EXPECT_TRUE(wheelColour(p)) << p.r << "," << p.g << "," << p.b;
  }
  // The square's corners, off the disc, show what lies under the wheel.
  for (float degrees : {45.0f, 135.0f, 225.0f, 315.0f}) {
    SCOPED_TRACE(degrees);
    Vector2 corner = OnWheel(1.3f, degrees);
    EXPECT_FALSE(wheelColour(Sample(with, corner)));
    EXPECT_TRUE(Same(Sample(with, corner), Sample(without, corner)));
  }

  // Unturned, spokes point left, right and down; above the hub there is a gap.
  struct Spoke {
    float degrees;
    bool before, after;  // a spoke there unturned, and a quarter turn clockwise
  };
  const Spoke spokes[] = {
      {0, true, false}, {90, false, true}, {180, true, true}, {270, true, true}};
  const float alongSpoke = (frontend::kWheelHub + frontend::kWheelRimInner) / 2;
  auto spokeAt = [&](const frontend::Picture& a, const frontend::Picture& b, float degrees) {
    Vector2 at = OnWheel(alongSpoke, degrees);
    return !Same(Sample(a, at), Sample(b, at));
  };
  for (const Spoke& s : spokes) EXPECT_EQ(spokeAt(with, without, s.degrees), s.before) << s.degrees;

  // A player grabs the rim's top and drags it a quarter turn clockwise.
  PushMouse(OnWheel(0.9f, 90), true);
  Step(1);
  for (int i = 1; i <= 9; ++i) {
    PushMotion(OnWheel(0.9f, 90 - 10.0f * i));
    Step(1);
  }
  ASSERT_NEAR(input_->wheelAngle(), 90, 2);
  frontend::Picture turned, turnedWithout;
  Shoot(turned, turnedWithout);
  if (const char* dir = std::getenv("RACER_TEST_SHOTS"))
    frontend::WritePng(turned, std::string(dir) + "/steering_wheel_turned.png");
  for (const Spoke& s : spokes)
    EXPECT_EQ(spokeAt(turned, turnedWithout, s.degrees), s.after) << s.degrees;

  // Let go, it springs back.
  PushMouse(OnWheel(0.9f, 0), false);
  Step(60);
  EXPECT_EQ(input_->wheelAngle(), 0);
  frontend::Picture back = window_->Capture();
  for (const Spoke& s : spokes) EXPECT_EQ(spokeAt(back, without, s.degrees), s.before) << s.degrees;
}

}  // namespace
}  // namespace frontend_test
