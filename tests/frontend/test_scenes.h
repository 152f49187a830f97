// Small scenes built from the same components the game's scenes use, so the window's
// drawing and click mapping can be checked against where they place things.
#pragma once

#include <cmath>
#include <string>

#include "platform/render.h"
#include "platform/ui_widgets.h"

namespace frontend_test {

using namespace engine;

// The camera of every test scene: at (0, 3, −8) looking straight down +z.
inline constexpr float kCameraY = 3, kCameraZ = -8, kFov = 60;
inline const Color kSky{0.2f, 0.4f, 0.8f, 1};
inline const Color kRoad{0.35f, 0.35f, 0.35f, 1};
inline const Color kCar{0.9f, 0.1f, 0.1f, 1};
inline const Color kHud{1.0f, 0.85f, 0.0f, 1};
inline const Color kButton{0.1f, 0.7f, 0.2f, 1};

// Where a world point lands in a window of this size (pixels, y down), by the pinhole
// camera model, independent of the renderer's matrices.
inline Vector2 Project(Vector3 p, int width, int height) {
  float dz = p.z - kCameraZ, t = std::tan(kFov * 3.14159265f / 360);
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  float nx = (p.x / dz) / (t * aspect), ny = ((p.y - kCameraY) / dz) / t;
  return {(nx + 1) / 2 * width, (1 - ny) / 2 * height};
}

inline GameObject& MakeCamera() {
  auto& go = GameObject::Create("Main Camera");
  go.tag = "MainCamera";
  auto& cam = go.AddComponent<Camera>();
  cam.fieldOfView = kFov;
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.backgroundColor = kSky;
  go.transform().SetPosition({0, kCameraY, kCameraZ});
  return go;
}

inline GameObject& MakeMesh(const std::string& name, PrimitiveType type, Vector3 pos, Vector3 scale,
                            Color color) {
  auto& go = GameObject::Create(name);
  auto& mr = go.AddComponent<MeshRenderer>();
  mr.mesh = type;
  mr.material = MakeMaterial(name, color);
  go.transform().SetPosition(pos);
  go.transform().SetLocalScale(scale);
  return go;
}

inline GameObject& MakeCanvas() {
  auto& go = GameObject::Create("Canvas");
  go.AddComponent<RectTransform>().Stretch();
  go.AddComponent<Canvas>();
  return go;
}

inline GameObject& MakeChild(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size,
                             Vector2 anchor = {0.5f, 0.5f}) {
  auto& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  UI::Rect(go, pos, size, anchor);
  return go;
}

// The HUD label's rect in the reference canvas: top-left corner, 300×60.
inline const Rect kHudRect{20, 720 - 20 - 60, 300, 60};
// The button's rect: 240×80 centred 200 above the bottom.
inline const Rect kButtonRect{640 - 120, 200 - 40, 240, 80};

struct RoadScene {
  int* clicks = nullptr;
  int boxes = 0;       // extra traffic boxes
  int uiElements = 0;  // extra labels and images
};

// A road, a red box "car" on it, a HUD label and a "PlayBtn" button.
inline void BuildRoadScene(const RoadScene& s) {
  MakeCamera();
  auto& sun = GameObject::Create("Sun");
  sun.AddComponent<Light>().type = LightType::Directional;
  sun.transform().SetRotation(Quaternion::Euler(50, 30, 0));
  RenderSettings::Current().sun = sun.GetComponent<Light>();
  MakeMesh("Road", PrimitiveType::Plane, {0, 0, 90}, {8, 1, 200}, kRoad);
  MakeMesh("Car", PrimitiveType::Box, {0, 0.6f, 0}, {1.8f, 1.2f, 4}, kCar);
  for (int i = 0; i < s.boxes; ++i) {
    float lane = static_cast<float>(i % 3 - 1) * 2.5f;
    MakeMesh("Traffic" + std::to_string(i), PrimitiveType::Box,
             {lane, 0.6f, 12.0f + static_cast<float>(i / 3) * 6}, {1.6f, 1.2f, 3.6f},
             {0.2f, 0.3f + 0.005f * static_cast<float>(i % 100), 0.9f, 1});
  }
  auto& canvas = MakeCanvas();
  auto& hud = MakeChild(canvas, "Score", {20 + 150, -20 - 30}, {300, 60}, {0, 1});
  auto& label = hud.AddComponent<Text>();
  label.text = "SCORE 12345";
  label.fontSize = 40;
  label.bold = true;
  label.color = kHud;
  label.alignment = TextAnchor::MiddleLeft;

  auto& button = MakeChild(canvas, "PlayBtn", {0, 200}, {240, 80}, {0.5f, 0});
  button.AddComponent<Image>().color = kButton;
  auto& b = button.AddComponent<Button>();
  if (s.clicks) b.onClick.AddListener([c = s.clicks] { ++*c; });
  auto& caption = MakeChild(button, "Caption", {0, 0}, {0, 0});
  caption.GetComponent<RectTransform>()->Stretch();
  auto& ct = caption.AddComponent<Text>();
  ct.text = "PLAY";
  ct.color = Color::white();

  for (int i = 0; i < s.uiElements; ++i) {
    auto& e = MakeChild(
        canvas, "Item" + std::to_string(i),
        {40.0f + static_cast<float>(i % 10) * 120, 300.0f + static_cast<float>(i / 10) * 40},
        {110, 34}, {0, 0});
    if (i % 2) {
      e.AddComponent<Text>().text = "Item " + std::to_string(i);
    } else {
      auto& img = e.AddComponent<Image>();
      img.color = {1, 1, 1, 0.4f};
      img.type = Image::Type::Filled;
      img.fillAmount = 0.7f;
    }
  }
}

}  // namespace frontend_test
