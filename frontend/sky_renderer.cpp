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

// A unit direction from degrees up from the horizon and round from +z.
Vector3 Direction(float pitch, float yaw) {
  float p = pitch * Mathf::Deg2Rad, y = yaw * Mathf::Deg2Rad;
  return {std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y)};
}

float YawOf(int seg) {
  return 360.0f * static_cast<float>(seg) / kSegments;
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

SkyRenderer::~SkyRenderer() {
  if (list_) glDeleteLists(list_, 1);
}

SkyRenderer::Look SkyRenderer::LookOf(const RenderSettings& s) {
  Look look;
  look.sky = s.skyColor;
  look.fogOn = s.fog;
  look.fog = s.fogColor;
  if (const Light* sun = s.sun.get()) {
    look.sunOn = true;
    look.sun = sun->color;
    look.sunRotation = sun->transform().rotation();
  }
  return look;
}

void SkyRenderer::Build(const RenderSettings& settings) {
  if (!list_) list_ = glGenLists(1);
  glNewList(list_, GL_COMPILE);
  auto vertex = [&](float pitch, float yaw) {
    Vector3 d = Direction(pitch, yaw);
    Color c = SkyColorAt(settings, d);
    glColor4f(c.r, c.g, c.b, 1);
    glVertex3f(d.x * kRadius, d.y * kRadius, d.z * kRadius);
  };
  for (int ring = 0; ring < kRings; ++ring) {
    float p0 = kLowest + (90 - kLowest) * static_cast<float>(ring) / kRings;
    float p1 = kLowest + (90 - kLowest) * static_cast<float>(ring + 1) / kRings;
    glBegin(GL_TRIANGLE_STRIP);
    for (int seg = 0; seg <= kSegments; ++seg) {
      vertex(p1, YawOf(seg));
      vertex(p0, YawOf(seg));
    }
    glEnd();
  }
  // Below the dome, in the colour the view was cleared to before the dome covered it all: the
  // colour buffer need not be cleared under a sky.
  const Color below = settings.skyColor;
  glColor4f(below.r, below.g, below.b, 1);
  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(0, -kRadius, 0);
  for (int seg = kSegments; seg >= 0; --seg) {
    Vector3 d = Direction(kLowest, YawOf(seg)) * kRadius;
    glVertex3f(d.x, d.y, d.z);
  }
  glEnd();
  glEndList();
}

void SkyRenderer::Draw(const RenderSettings& settings, Quaternion cameraRotation) {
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
  // The colours cost a power or two a corner: worked out again only when the sky changes.
  const Look look = LookOf(settings);
  if (!list_ || !(look == built_)) {
    Build(settings);
    built_ = look;
  }
  glCallList(list_);
  glDepthRange(0, 1);
  glDepthMask(GL_TRUE);
}

}  // namespace frontend
