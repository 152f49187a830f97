#include "frontend/sky_renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "frontend/gl_matrix.h"

namespace frontend {

using namespace engine;

namespace {
constexpr int kSegments = 48, kRings = 24;
constexpr float kRadius = 10;   // anywhere between the clip planes: depth is not tested
constexpr float kLowest = -20;  // degrees: the dome reaches below the horizon

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
}  // namespace

Color SkyColorAt(const RenderSettings& s, Vector3 d) {
  const Color zenith = Mix(s.skyColor, Color::black(), 0.15f);
  const Color horizon = s.fog ? s.fogColor : Mix(s.skyColor, Color::white(), 0.5f);
  float up = std::clamp(d.y, 0.0f, 1.0f);
  Color c = Mix(horizon, zenith, std::pow(up, 0.6f));
  if (const Light* sun = s.sun.get()) {
    Vector3 towards = -(sun->transform().rotation() * Vector3::forward());
    float facing = std::max(0.0f, Vector3::Dot(d.normalized(), towards.normalized()));
    float glow = std::pow(facing, 48.0f) * 0.8f + std::pow(facing, 6.0f) * 0.15f;
    c = Mix(c, sun->color, std::min(1.0f, glow));
  }
  return c;
}

void DrawSky(const RenderSettings& settings, Quaternion cameraRotation) {
  // At the far plane, behind everything drawn before it, and never hiding what comes after.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthRange(1, 1);
  glDepthMask(GL_FALSE);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  // The eye at the dome's centre: the sky never comes nearer.
  Matrix4 view = ViewMatrix(Vector3::zero(), cameraRotation);
  glLoadMatrixf(view.data());
  auto vertex = [&](float pitch, float yaw) {
    float p = pitch * Mathf::Deg2Rad, y = yaw * Mathf::Deg2Rad;
    Vector3 d{std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y)};
    Color c = SkyColorAt(settings, d);
    glColor4f(c.r, c.g, c.b, 1);
    glVertex3f(d.x * kRadius, d.y * kRadius, d.z * kRadius);
  };
  for (int ring = 0; ring < kRings; ++ring) {
    float p0 = kLowest + (90 - kLowest) * static_cast<float>(ring) / kRings;
    float p1 = kLowest + (90 - kLowest) * static_cast<float>(ring + 1) / kRings;
    glBegin(GL_TRIANGLE_STRIP);
    for (int seg = 0; seg <= kSegments; ++seg) {
      float yaw = 360.0f * static_cast<float>(seg) / kSegments;
      vertex(p1, yaw);
      vertex(p0, yaw);
    }
    glEnd();
  }
  glDepthRange(0, 1);
  glDepthMask(GL_TRUE);
}

}  // namespace frontend
