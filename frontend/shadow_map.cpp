#include "frontend/shadow_map.h"

#include <GL/gl.h>

#include <cmath>

#include "frontend/gl_framebuffers.h"

namespace frontend {

using engine::Quaternion;
using engine::Vector3;

namespace {

const GlFramebufferCalls& Calls() { return GlFramebuffers(); }

Matrix4 Ortho(float halfWidth, float nearPlane, float farPlane) {
  Matrix4 m{};
  m[0] = 1 / halfWidth;
  m[5] = 1 / halfWidth;
  m[10] = -2 / (farPlane - nearPlane);
  m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
  m[15] = 1;
  return m;
}

// How far back from the focus the sun's eye stands: enough for a tower behind the view.
constexpr float kSunDistance = 250;

}  // namespace

ShadowMap::~ShadowMap() {
  if (framebuffer_ && Calls().ok()) Calls().remove(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::Available() {
  if (!checked_) {
    checked_ = true;
    available_ = Calls().ok();
  }
  return available_;
}

bool ShadowMap::Create(int size) {
  if (texture_ && size_ == size) return true;
  if (texture_) glDeleteTextures(1, &texture_);
  if (!framebuffer_) Calls().gen(1, &framebuffer_);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Beyond the square nothing is in shadow: the border is the farthest depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  float border[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
  // One where the fragment lies deeper than what the sun sees first: in shadow.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_GREATER);
  // Intensity: colour and alpha both say how much of the texel is in shadow.
  glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
  glBindTexture(GL_TEXTURE_2D, 0);
  Calls().bind(GL_FRAMEBUFFER, framebuffer_);
  Calls().texture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = Calls().status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  Calls().bind(GL_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  if (!complete) {
    available_ = false;
    return false;
  }
  size_ = size;
  return true;
}

void ShadowMap::Render(Vector3 sunForward, Vector3 focus, float reach, int size,
                       const std::vector<PlacedList>& casters, int viewportWidth,
                       int viewportHeight) {
  if (!Available() || !Create(size)) return;
  Vector3 forward = sunForward.normalized();
  // Texel-sized steps of the focus keep the shadows' edges still while the view moves.
  Quaternion sun = Quaternion::LookRotation(
      forward, std::fabs(forward.y) > 0.99f ? Vector3::forward() : Vector3::up());
  float texel = 2 * reach / static_cast<float>(size);
  Vector3 right = sun * Vector3::right(), up = sun * Vector3::up();
  float u = std::floor(Vector3::Dot(focus, right) / texel) * texel;
  float v = std::floor(Vector3::Dot(focus, up) / texel) * texel;
  Vector3 snapped = right * u + up * v + forward * Vector3::Dot(focus, forward);
  Matrix4 lightView = ViewMatrix(snapped - forward * kSunDistance, sun);
  Matrix4 projection = Ortho(reach, 1, kSunDistance * 2);
  lightViewProjection_ = Multiply(projection, lightView);

  Calls().bind(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection.data());
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  // Pushes the stored depth back, so a lit face does not shadow itself.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(4.0f, 12.0f);
  for (const PlacedList& c : casters) {
    if (!Covers(c.centre, c.radius)) continue;
    glLoadMatrixf(Multiply(lightView, c.matrix).data());
    glCallList(c.list);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  Calls().bind(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewportWidth, viewportHeight);
}

bool ShadowMap::Covers(Vector3 centre, float radius) const {
  Vector3 p = TransformPoint(lightViewProjection_, centre);
  float r = radius * lightViewProjection_[0];
  return p.x + r >= -1 && p.x - r <= 1 && p.y + r >= -1 && p.y - r <= 1;
}

namespace {
const GLenum kGens[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
}  // namespace

void ShadowMap::LoadEyePlanes(const Matrix4& view) {
  // Clip space to texture space, then the sun's view and projection: world to shadow map.
  Matrix4 bias{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
  Matrix4 t = Multiply(bias, lightViewProjection_);
  glMatrixMode(GL_MODELVIEW);
  // Eye planes are taken through the modelview in force: with the camera's view loaded,
  // the planes given in world space come out right for every mesh.
  glLoadMatrixf(view.data());
  const GLenum coords[4] = {GL_S, GL_T, GL_R, GL_Q};
  for (int i = 0; i < 4; ++i) {
    float plane[4] = {t[i], t[4 + i], t[8 + i], t[12 + i]};
    glTexGeni(coords[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGenfv(coords[i], GL_EYE_PLANE, plane);
    glEnable(kGens[i]);
  }
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

void ShadowMap::BeginFold(const Matrix4& view, float darkness) {
  if (!texture_) return;
  // Unit 1: the colour so far times the light the map lets through (full shadow black).
  glActiveTexture(GL_TEXTURE1);
  LoadEyePlanes(view);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_ONE_MINUS_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
  // Unit 2: mixed back with the lit colour, so a shadow takes `darkness` of the light away.
  // Its texture is only there to keep the unit on.
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, texture_);
  float mix[4] = {0, 0, 0, darkness};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, mix);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
  glActiveTexture(GL_TEXTURE0);
  folded_ = false;
  Pause(false);
}

void ShadowMap::Pause(bool paused) {
  if (!texture_ || folded_ == !paused) return;
  folded_ = !paused;
  for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE2}) {
    glActiveTexture(unit);
    if (paused)
      glDisable(GL_TEXTURE_2D);
    else
      glEnable(GL_TEXTURE_2D);
  }
  glActiveTexture(GL_TEXTURE0);
}

void ShadowMap::EndFold() {
  if (!texture_) return;
  Pause(true);
  for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE2}) {
    glActiveTexture(unit);
    for (GLenum g : kGens) glDisable(g);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
  glActiveTexture(GL_TEXTURE0);
}

void ShadowMap::Apply(const Matrix4& view, const std::vector<PlacedList>& receivers,
                      float darkness) {
  if (!texture_ || receivers.empty()) return;
  LoadEyePlanes(view);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  glColor4f(0, 0, 0, darkness);
  for (const PlacedList& r : receivers) {
    glLoadMatrixf(r.matrix.data());
    glCallList(r.list);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  for (GLenum g : kGens) glDisable(g);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace frontend
