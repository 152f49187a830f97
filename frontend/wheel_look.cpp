#include "frontend/wheel_look.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace frontend {

using namespace engine;

namespace {

constexpr int kSegments = 64;  // round enough at the wheel's size on a large window
constexpr float kDeg = float(M_PI) / 180;

void SetColor(Color c) {
  glColor4f(c.r, c.g, c.b, c.a);
}

Vector2 Along(Vector2 o, float radius, float radians) {
  return {o.x + radius * std::cos(radians), o.y + radius * std::sin(radians)};
}

// The band between two radii, over the angles from `from` to `to` (radians).
void Band(Vector2 o, float inner, float outer, float from, float to, Color c) {
  if (outer <= inner || c.a <= 0) return;
  SetColor(c);
  int steps = std::max(2, static_cast<int>(std::ceil(kSegments * (to - from) / (2 * M_PI))));
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i <= steps; ++i) {
    float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    Vector2 p = Along(o, outer, a), q = Along(o, inner, a);
    glVertex2f(p.x, p.y);
    glVertex2f(q.x, q.y);
  }
  glEnd();
}

void Ring(Vector2 o, float inner, float outer, Color c) {
  Band(o, inner, outer, 0, 2 * float(M_PI), c);
}

void Disc(Vector2 o, float radius, Color c) {
  if (radius <= 0 || c.a <= 0) return;
  SetColor(c);
  glBegin(GL_TRIANGLE_FAN);
  glVertex2f(o.x, o.y);
  for (int i = 0; i <= kSegments; ++i) {
    Vector2 p = Along(o, radius, 2 * float(M_PI) * static_cast<float>(i) / kSegments);
    glVertex2f(p.x, p.y);
  }
  glEnd();
}

// A spoke from the hub's edge to the rim's, its corners on both circles so that one colour's
// pieces do not overlap (a see-through colour would show the seams darker).
void Spoke(Vector2 o, float hub, float rim, float width, float radians, Color c) {
  float half = width / 2;
  if (half >= hub || half >= rim) return;
  float near = std::sqrt(hub * hub - half * half), far = std::sqrt(rim * rim - half * half);
  if (far <= near) return;
  Vector2 d{std::cos(radians), std::sin(radians)}, n{-d.y, d.x};
  SetColor(c);
  glBegin(GL_QUADS);
  glVertex2f(o.x + d.x * near + n.x * half, o.y + d.y * near + n.y * half);
  glVertex2f(o.x + d.x * near - n.x * half, o.y + d.y * near - n.y * half);
  glVertex2f(o.x + d.x * far - n.x * half, o.y + d.y * far - n.y * half);
  glVertex2f(o.x + d.x * far + n.x * half, o.y + d.y * far + n.y * half);
  glEnd();
}

struct WheelShape {
  float rim, rimInner, hub, spoke;
  float turn;  // radians
};

// The whole wheel in one colour, every edge pulled in by `inset`.
void Silhouette(Vector2 o, const WheelShape& w, float inset, Color c) {
  Ring(o, w.rimInner + inset, w.rim - inset, c);
  Disc(o, w.hub - inset, c);
  for (float at : kWheelSpokeAngles)
    Spoke(o, w.hub - inset, w.rimInner + inset, w.spoke - 2 * inset, w.turn + at * kDeg, c);
}

Color Scaled(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

bool IsSteeringWheel(const Graphic& g) {
  return g.gameObject().name == kSteeringWheelObject;
}

float WheelTurnDegrees(const Graphic& g) {
  return g.transform().localEulerAngles().z;
}

void DrawSteeringWheel(const Rect& r, float turnDegrees, Color base, ButtonState state) {
  const float radius = std::min(r.width, r.height) / 2;
  if (radius <= 0) return;
  const WheelShape shape{radius, radius * kWheelRimInner, radius * kWheelHub, radius * kWheelSpoke,
                         turnDegrees * kDeg};
  const float alpha = base.a;
  const Color face = FaceColor(base, state);
  const bool raised = state != ButtonState::Pressed && state != ButtonState::Disabled;
  Vector2 o = r.center();
  glDisable(GL_TEXTURE_2D);
  if (raised) Silhouette({o.x, o.y - 4}, shape, 0, {0, 0, 0, 0.35f * alpha});
  if (state == ButtonState::Pressed) o.y -= kPressDepth;

  // As a button's face: a darker lip below, the face lifted off it, a glint along the top.
  const float bevel = std::min(kBevel, radius * 0.12f);
  if (state == ButtonState::Disabled) {
    Silhouette(o, shape, 0, face);
  } else {
    Silhouette(o, shape, 0, Scaled(face, 0.62f));
    float lift = raised ? bevel / 2 : -bevel / 2;
    Silhouette({o.x, o.y + lift}, shape, bevel / 2, face);
    if (raised)
      Band({o.x, o.y + lift}, shape.rim - bevel / 2 - 4, shape.rim - bevel / 2 - 1.5f, 40 * kDeg,
           140 * kDeg, {1, 1, 1, 0.3f * alpha});
  }
  const Color line = Scaled(face, 0.5f);
  if (state == ButtonState::Hovered)
    Ring(o, shape.rim - 3, shape.rim, {1, 1, 1, 0.9f * alpha});
  else
    Ring(o, shape.rim - 1.5f, shape.rim, line);
  Ring(o, shape.rimInner, shape.rimInner + 1.5f, line);
  // A light mark on the rim's top, so the turn reads at a glance.
  const float top = shape.turn + 90 * kDeg, halfMark = 0.09f;
  Band(o, shape.rimInner + 3, shape.rim - 3, top - halfMark, top + halfMark,
       {0.95f, 0.95f, 0.95f, 0.9f * alpha});
  Disc(o, shape.hub * 0.35f, line);
}

}  // namespace frontend
