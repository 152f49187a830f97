// The player's controls: keyboard, controller and each mobile control type's on-screen
// controls, as the car controller receives them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kits/vehicle/mobile_controls.h"
#include "kits/vehicle/player_car_input.h"
#include "kits/vehicle/vehicle_settings.h"
#include "platform/input.h"
#include "platform/ui_widgets.h"
#include "race/vehicle_fixture.h"

namespace {

using namespace engine;
using namespace vehicle_test;
using vehicle::MobileControllerType;

// Each test builds the car and its on-screen controls with PlayerCar(), picks a control type,
// queues raw input, runs a frame and then reads car.input, so what is checked is the value the
// controller receives and not how the car moves.
class PlayerInput : public VehicleWorld {
 protected:
  // Must run before a test touches `controls`, and again after every Restart(), because it builds
  // a new car and canvas and points `controls` at the new set.
  vehicle::CarController& PlayerCar() {
    Ground();
    auto& car = GarageCar(0, {0, 0, 0}, Quaternion::identity(), true);
    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // The canvas has its corner at the origin and the size of the reference screen, so a position
    // taken from CanvasRect() can be used directly as a pointer position in the tests below.
    UI::Rect(canvas, {0, 0}, {kReferenceWidth, kReferenceHeight}, {0, 0}).pivot = {0, 0};
    controls = &vehicle::MobileControls::Build(canvas.transform(),
                                               car.GetComponent<vehicle::PlayerCarInput>());
    return car;
  }
  // The type lives in the shared settings instance, not in the car, so it can be changed after the
  // car is built; the tests run a frame before they look at its effect.
  void Type(MobileControllerType t) {
    vehicle::VehicleSettings::Instance().mobileControllerType = t;
  }
  vehicle::MobileControls* controls = nullptr;
};

TEST_F(PlayerInput, KeysAndButtonsAsEachControlTypeReadsThem) {
  struct Case {
    const char* what;
    MobileControllerType type;
    std::vector<KeyCode> keys;
    std::vector<std::string> buttons;
    vehicle::CarInputs expected;
  };
  using T = MobileControllerType;
  // The expected values are in the order throttle, brake, steer, handbrake, with steer negative to
  // the left. Opposite keys cancel to 0, while a key against an opposite button does not: A with
  // RIGHT gives -1.
  const Case cases[] = {
      {"nothing", T::TouchScreen, {}, {}, {0, 0, 0, 0}},
      {"up arrow", T::TouchScreen, {KeyCode::UpArrow}, {}, {1, 0, 0, 0}},
      {"W", T::Tilt, {KeyCode::W}, {}, {1, 0, 0, 0}},
      {"down arrow", T::SteeringWheel, {KeyCode::DownArrow}, {}, {0, 1, 0, 0}},
      {"S", T::TouchScreen, {KeyCode::S}, {}, {0, 1, 0, 0}},
      {"left arrow", T::TouchScreen, {KeyCode::LeftArrow}, {}, {0, 0, -1, 0}},
      {"A", T::SteeringWheel, {KeyCode::A}, {}, {0, 0, -1, 0}},
      {"right arrow", T::Tilt, {KeyCode::RightArrow}, {}, {0, 0, 1, 0}},
      {"D with W", T::TouchScreen, {KeyCode::D, KeyCode::W}, {}, {1, 0, 1, 0}},
      {"both ways", T::TouchScreen, {KeyCode::A, KeyCode::D}, {}, {0, 0, 0, 0}},
      {"space", T::TouchScreen, {KeyCode::Space}, {}, {0, 0, 0, 1}},
      {"pedal buttons", T::TouchScreen, {}, {"GAS", "HANDBRAKE"}, {1, 0, 0, 1}},
      {"brake button", T::Tilt, {}, {"BRAKE"}, {0, 1, 0, 0}},
      {"arrow buttons", T::TouchScreen, {}, {"RIGHT"}, {0, 0, 1, 0}},
      {"arrow buttons only for touch buttons", T::SteeringWheel, {}, {"LEFT"}, {0, 0, 0, 0}},
      {"keys beat the buttons", T::TouchScreen, {KeyCode::A}, {"RIGHT"}, {0, 0, -1, 0}},
  };
  for (const Case& c : cases) {
    // Nothing releases the keys and buttons a case holds, so the restart is what keeps them out of
    // the next case.
    Restart();
    auto& car = PlayerCar();
    Type(c.type);
    for (KeyCode k : c.keys) engine().input().QueueKey(k, true);
    for (const std::string& b : c.buttons) engine().input().QueueButton(b, true);
    Frames(1);
    // Compared exactly: a key or button gives its full value within the first frame, with no ramp
    // towards it.
    EXPECT_EQ(car.input.throttle, c.expected.throttle) << c.what;
    EXPECT_EQ(car.input.brake, c.expected.brake) << c.what;
    EXPECT_EQ(car.input.steer, c.expected.steer) << c.what;
    EXPECT_EQ(car.input.handbrake, c.expected.handbrake) << c.what;
  }
}

TEST_F(PlayerInput, AControllersStickAndTriggersAlwaysWork) {
  auto& car = PlayerCar();
  Type(MobileControllerType::SteeringWheel);
  InputState& in = engine().input();
  in.SetAxis("LeftStickX", -0.5f);
  in.SetAxis("RightTrigger", 0.7f);
  in.SetAxis("LeftTrigger", 0.2f);
  // The stick pressed far also holds an arrow key for the menus: the stick's own value wins.
  in.QueueKey(KeyCode::LeftArrow, true);
  Frames(1);
  EXPECT_FLOAT_EQ(car.input.steer, -0.5f);
  EXPECT_FLOAT_EQ(car.input.throttle, 0.7f);
  EXPECT_FLOAT_EQ(car.input.brake, 0.2f);
  // Inside the dead zone it counts as centred.
  in.SetAxis("LeftStickX", 0.05f);
  // The arrow has to be let go as well, since with the stick counted as centred a held key would
  // steer by itself.
  in.QueueKey(KeyCode::LeftArrow, false);
  Frames(1);
  EXPECT_EQ(car.input.steer, 0);
}

TEST_F(PlayerInput, TiltSteersByThePointersPlaceAcrossTheScreen) {
  auto& car = PlayerCar();
  Type(MobileControllerType::Tilt);
  auto* input = car.GetComponent<vehicle::PlayerCarInput>();
  struct Case {
    float x;  // fraction of the screen's width
    float steer;
  };
  // tiltRange is the whole width of the steering band, half of it on each side of the middle, so
  // full lock is reached at 0.5 + tiltRange / 2 and stays there out to the screen's edge.
  const float edge = 0.5f + input->tiltRange / 2;
  // Steer rises linearly from tiltDeadZone / 2 off the middle to tiltRange / 2, so the last case
  // sits halfway between the two. With a dead zone of 0.1 and a range of 0.5, say, that is 0.15
  // off the middle, between 0.05 and 0.25, and steers 0.5.
  const Case cases[] = {{0.5f, 0},
                        {0.51f, 0},
                        {edge, 1},
                        {1, 1},
                        {0, -1},
                        {1 - edge, -1},
                        {0.5f + (input->tiltDeadZone + input->tiltRange) / 4, 0.5f}};
  for (const Case& c : cases) {
    engine().input().SetPointerPosition({c.x * kReferenceWidth, 300});
    Frames(1);
    EXPECT_NEAR(car.input.steer, c.steer, 1e-4f) << c.x;
  }
  // Holding a pedal with the pointer keeps the tilt as it was.
  engine().input().SetPointerPosition({0.8f * kReferenceWidth, 300});
  Frames(1);
  float before = car.input.steer;
  // The pointer moves and the pedal goes down before the same frame, so there is no frame in which
  // the pointer's new place could steer.
  engine().input().SetPointerPosition({kReferenceWidth - 110, 130});
  engine().input().QueueButton("GAS", true);
  Frames(1);
  EXPECT_EQ(car.input.steer, before);
  EXPECT_EQ(car.input.throttle, 1);
}

TEST_F(PlayerInput, TheOnScreenWheelTurnsAsItIsDraggedAndSpringsBack) {
  auto& car = PlayerCar();
  Type(MobileControllerType::SteeringWheel);
  // The wheel is shown only once a frame has run with this type, so that comes before its
  // rectangle is measured.
  Frames(1);
  auto* input = car.GetComponent<vehicle::PlayerCarInput>();
  ASSERT_TRUE(input->steeringWheel);
  const Rect box = input->steeringWheel->CanvasRect();
  const Vector2 c = box.center();
  auto* face = controls->wheel->GetComponent<Selectable>();
  ASSERT_TRUE(face);
  InputState& in = engine().input();
  // Grab the top of the wheel and sweep a quarter turn clockwise.
  in.SetPointerPosition(c + Vector2{0, 100});
  in.QueueKey(KeyCode::Mouse0, true);
  Frames(1);
  // Nine steps of 10 degrees, measured clockwise from the top, hence sine for x and cosine for y:
  // the pointer starts at (0, 100) from the centre and ends at (100, 0).
  for (int i = 1; i <= 9; ++i) {
    float a = Mathf::PI / 2 * i / 9;
    in.SetPointerPosition(c + Vector2{100 * std::sin(a), 100 * std::cos(a)});
    Frames(1);
  }
  EXPECT_NEAR(input->wheelAngle(), 90, 0.5f);
  // Steer is the wheel's angle as a share of wheelLock; if the lock were 180 degrees, this quarter
  // turn would give 0.5.
  EXPECT_NEAR(car.input.steer, 90 / input->wheelLock, 0.01f);
  // The wheel on the screen turns with it (clockwise: negative about the screen's normal), and
  // its face is down while held.
  Frames(1);
  // Euler angles read from 0 to 360, so 90 degrees clockwise, which is -90, shows as 270.
  EXPECT_NEAR(controls->wheel->transform().localEulerAngles().z, 270, 0.5f);
  EXPECT_TRUE(face->pressed);
  in.QueueKey(KeyCode::Mouse0, false);
  Seconds(1);
  EXPECT_EQ(car.input.steer, 0);
  EXPECT_FALSE(face->pressed);
  EXPECT_NEAR(std::fmod(controls->wheel->transform().localEulerAngles().z + 360, 360.0f), 0, 0.5f);

  // A grab off the wheel turns nothing: beside it, or in a corner of its square, off the disc.
  struct Grab {
    const char* where;
    Vector2 at;
  };
  // Each corner point is 8 units inside the square on both axes, yet about 1.41 times `corner`
  // from the centre. For a box 300 wide that is 142 on each axis and about 201 from the centre,
  // well outside a disc of radius 150.
  const float corner = box.width / 2 - 8;
  const Grab misses[] = {{"beside", c + Vector2{400, 0}},
                         {"top-right corner", c + Vector2{corner, corner}},
                         {"bottom-left corner", c + Vector2{-corner, -corner}}};
  for (const Grab& g : misses) {
    SCOPED_TRACE(g.where);
    in.SetPointerPosition(g.at);
    in.QueueKey(KeyCode::Mouse0, true);
    Frames(1);
    // A press that missed must not turn into a grab during the drag that follows it.
    in.SetPointerPosition(g.at + Vector2{0, -200});
    Frames(3);
    EXPECT_EQ(car.input.steer, 0);
    EXPECT_FALSE(face->pressed);
    // Let go for a frame, so that the next miss begins with a fresh press.
    in.QueueKey(KeyCode::Mouse0, false);
    Frames(1);
  }
}

TEST_F(PlayerInput, TheOnScreenControlsShownForEachType) {
  PlayerCar();
  struct Case {
    MobileControllerType type;
    bool arrows, wheel;
  };
  const Case cases[] = {{MobileControllerType::TouchScreen, true, false},
                        {MobileControllerType::Tilt, false, false},
                        {MobileControllerType::SteeringWheel, false, true}};
  // There is no restart here: the type changes on one set of controls, so each case also checks
  // that what the previous type showed is hidden again.
  for (const Case& c : cases) {
    Type(c.type);
    Frames(1);
    EXPECT_TRUE(controls->pedals->activeSelf()) << static_cast<int>(c.type);
    EXPECT_EQ(controls->arrows->activeSelf(), c.arrows) << static_cast<int>(c.type);
    EXPECT_EQ(controls->wheel->activeSelf(), c.wheel) << static_cast<int>(c.type);
    // The buttons are named after the virtual buttons they raise.
    EXPECT_NE(GameObject::Find("GAS"), nullptr);
  }
}

}  // namespace
