#include "kits/vehicle/mobile_controls.h"

#include <cmath>

#include "kits/vehicle/player_car_input.h"
#include "kits/vehicle/vehicle_settings.h"
#include "platform/input.h"
#include "platform/ui_widgets.h"

namespace vehicle {

using namespace engine;

namespace {

GameObject& Group(Transform& parent, const std::string& name) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent, false);
  UI::Rect(go, {0, 0}, {0, 0}).Stretch();
  return go;
}

GameObject& Pad(GameObject& parent, const std::string& name, const std::string& label, Vector2 at,
                Vector2 size, Vector2 anchor, Color color) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  UI::Rect(go, at, size, anchor);
  go.AddComponent<Image>().color = color;
  // It wears the buttons' look: the window raises its virtual button while it is held, and
  // the face sinks for as long.
  go.AddComponent<Selectable>();
  GameObject& text = GameObject::Create(name + "Label");
  text.transform().SetParent(&go.transform(), false);
  UI::Rect(text, {0, 0}, {0, 0}).Stretch();
  auto& t = text.AddComponent<Text>();
  t.text = label;
  t.fontSize = 26;
  t.bold = true;
  return go;
}

}  // namespace

MobileControls& MobileControls::Build(Transform& canvas, PlayerCarInput* input) {
  GameObject& root = Group(canvas, "MobileControls");
  auto& controls = root.AddComponent<MobileControls>();
  controls.input = input;
  const Vector2 bottomLeft{0, 0}, bottomRight{1, 0};
  // See-through enough to show the road they sit on.
  const Color pedal{0.3f, 0.33f, 0.42f, 0.7f};

  GameObject& pedals = Group(root.transform(), "Pedals");
  Pad(pedals, "GAS", "GAS", {-110, 130}, {150, 190}, bottomRight, {0.2f, 0.7f, 0.3f, 0.75f});
  Pad(pedals, "BRAKE", "BRAKE", {-280, 110}, {150, 150}, bottomRight, {0.75f, 0.2f, 0.2f, 0.75f});
  Pad(pedals, "HANDBRAKE", "HAND", {-195, 280}, {130, 90}, bottomRight, pedal);
  controls.pedals = &pedals;

  GameObject& arrows = Group(root.transform(), "Arrows");
  Pad(arrows, "LEFT", "<", {110, 110}, {170, 150}, bottomLeft, pedal);
  Pad(arrows, "RIGHT", ">", {300, 110}, {170, 150}, bottomLeft, pedal);
  controls.arrows = &arrows;

  // A button face like the pedals: it sinks while the pointer holds it. The window draws it
  // round, turned as far as its object is rotated.
  GameObject& wheel = Pad(root, "SteeringWheel", "", {190, 190}, {300, 300}, bottomLeft, pedal);
  controls.wheel = &wheel;
  if (input) input->steeringWheel = wheel.GetComponent<RectTransform>();
  return controls;
}

void MobileControls::Update() {
  MobileControllerType type = VehicleSettings::Instance().mobileControllerType;
  SetActive(pedals, true);
  SetActive(arrows, type == MobileControllerType::TouchScreen);
  SetActive(wheel, type == MobileControllerType::SteeringWheel);
  for (GameObject* group : {pedals.get(), arrows.get()}) {
    if (!group) continue;
    for (Transform* pad : group->transform().children())
      if (auto* face = pad->GetComponent<Selectable>())
        face->pressed = Input::GetButton(pad->gameObject().name);
  }
  PlayerCarInput* in = input.get();
  if (in && wheel && !in->steeringWheel) in->steeringWheel = wheel->GetComponent<RectTransform>();
  if (in && wheel) {
    // Canvas y is up, so a clockwise turn is a negative rotation about the screen's normal.
    wheel->transform().SetLocalEulerAngles({0, 0, -in->wheelAngle()});
    if (auto* face = wheel->GetComponent<Selectable>()) face->pressed = in->wheelHeld();
  }
}

}  // namespace vehicle
