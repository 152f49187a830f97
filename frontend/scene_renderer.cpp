#include "frontend/scene_renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "frontend/camera_views.h"
#include "frontend/draw_detail.h"
#include "frontend/meshes.h"
#include "frontend/sky_renderer.h"
#include "frontend/water_renderer.h"
#include "platform/engine.h"

namespace frontend {

using namespace engine;

namespace {

// Where the light comes from when a scene has no directional light of its own.
const Quaternion kDefaultSun = Quaternion::Euler(50, -30, 0);
// Local lights drawn at each quality level.
constexpr size_t kMaxLocalLights[QualitySettings::kLevels] = {0, 1, 3};
// How far a flare's depth is pulled towards the eye, metres.
constexpr float kFlareLift = 0.3f;
// How much of the light a shadow takes away.
constexpr float kShadowDarkness = 0.42f;
// Water cells across in a view other than the main one.
constexpr int kSecondViewWaterCells = 32;
// A round primitive smaller than this on the screen (radius, pixels) is drawn with fewer faces:
// the facets of the fine one would be a few pixels apart.
constexpr float kCoarseBelowPixels = 30;
// A view other than the main one (the minimap, under its picture) leaves out what would be
// smaller than this (radius, pixels): seen from far above, a tree's sphere is a dozen pixels
// across where its crown shows as a fleck of one or two.
constexpr float kSecondViewSmallestPixels = 6;
// The software renderer rasterizes nothing until a flush: handing it the meshes in batches lets
// its threads fill pixels while the next batch is still being transformed. An Endless view holds
// some 240 meshes: two or three flushes keep the threads busy, more cost more than they gain.
constexpr size_t kMeshesPerFlush = 100;
// The nearest meshes come first and fill the most pixels: handed over early, they keep the
// threads busy from the start of the frame instead of from its hundredth mesh.
constexpr size_t kMeshesInFirstFlush = 20;

void Color4(Color c, float alpha) {
  glColor4f(c.r, c.g, c.b, c.a * alpha);
}

struct Drawable {
  const MeshRenderer* mesh;
  float depth;  // eye distance, for the drawing order
  Matrix4 modelView;
  float radius;   // of a sphere round it
  unsigned list;  // the mesh's list, coarse or fine
  bool oneSided;  // closed and not mirrored: its back faces never show
};

}  // namespace

// What one view draws, worked out with no GL call.
struct SceneRenderer::ViewPlan {
  // What it was worked out for.
  int screenWidth = 0, screenHeight = 0;
  Vector2 shake;
  const Camera* camera = nullptr;
  ViewPixels port{};
  Color clear;
  bool sky = false, shadows = false;
  Matrix4 projection{}, view{};
  float tx = 0, ty = 0, nx = 0, ny = 0;   // the view's half-widths and their edges' normals
  std::vector<Drawable> opaque, blended;  // in drawing order
  std::vector<PlacedList> casters;

  // Whether a sphere (centre in the eye) may show, up to `far` metres off.
  bool InView(Vector3 centre, float radius, float far) const {
    float x = centre.x, y = centre.y, depth = -centre.z;
    if (depth + radius < camera->nearClipPlane || depth - radius > far) return false;
    return (tx * depth - std::fabs(x)) * nx >= -radius &&
           (ty * depth - std::fabs(y)) * ny >= -radius;
  }
};

namespace {

// Display lists: Mesa keeps them on the card side, so a mesh costs one call to draw.
unsigned CompileList(const Mesh& mesh) {
  unsigned list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const float* v = &mesh.vertices[static_cast<size_t>(i) * 8];
    glTexCoord2f(v[6], v[7]);
    glNormal3f(v[3], v[4], v[5]);
    glVertex3f(v[0], v[1], v[2]);
  }
  glEnd();
  glEndList();
  return list;
}

// What the walk of the scene gathers a behaviour as.
enum class Kind { Mesh, Light, Particles, Flare, Water, Camera, Canvas, Sound, Other };

// A scene holds thousands of behaviours of a few dozen types: each type is cast once, not
// each behaviour every frame.
Kind KindOf(Behaviour& b) {
  static std::unordered_map<std::type_index, Kind> kinds;
  auto [it, fresh] = kinds.try_emplace(typeid(b), Kind::Other);
  if (!fresh) return it->second;
  Behaviour* p = &b;
  it->second = dynamic_cast<MeshRenderer*>(p)     ? Kind::Mesh
               : dynamic_cast<Light*>(p)          ? Kind::Light
               : dynamic_cast<ParticleSystem*>(p) ? Kind::Particles
               : dynamic_cast<LensFlare*>(p)      ? Kind::Flare
               : dynamic_cast<WaterSurface*>(p)   ? Kind::Water
               : dynamic_cast<Camera*>(p)         ? Kind::Camera
               : dynamic_cast<Canvas*>(p)         ? Kind::Canvas
               : dynamic_cast<AudioSource*>(p)    ? Kind::Sound
                                                  : Kind::Other;
  return it->second;
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {}

SceneRenderer::~SceneRenderer() {
  for (auto& [type, compiled] : lists_) glDeleteLists(compiled.list, 1);
  for (auto& [key, shared] : sharedLists_) glDeleteLists(shared.list.list, 1);
  FreeTexture(glow_);
}

SceneRenderer::MeshList SceneRenderer::MeshListFor(const MeshRenderer& mr, bool coarse) {
  return mr.sharedMesh ? SharedMeshList(mr.sharedMesh) : PrimitiveList(mr.mesh, coarse);
}

Vector3 SceneRenderer::SunForward(const RenderSettings& settings) const {
  if (Light* sun = settings.sun.get(); sun && sun->isActiveAndEnabled())
    return sun->transform().forward();
  for (Light* l : lights_)
    if (l->type == LightType::Directional) return l->transform().forward();
  return kDefaultSun * Vector3::forward();
}

SceneRenderer::MeshList SceneRenderer::PrimitiveList(PrimitiveType type, bool coarse) {
  int key = static_cast<int>(type) * 2 + (coarse ? 1 : 0);
  if (auto it = lists_.find(key); it != lists_.end()) return it->second;
  const Mesh& mesh = PrimitiveMesh(type, coarse);
  MeshList compiled{CompileList(mesh), IsClosed(mesh)};
  lists_[key] = compiled;
  return compiled;
}

SceneRenderer::MeshList SceneRenderer::SharedMeshList(const TriangleMeshRef& mesh) {
  auto it = sharedLists_.find(mesh.get());
  if (it != sharedLists_.end()) {
    if (it->second.mesh.lock() == mesh) return it->second.list;
    glDeleteLists(it->second.list.list, 1);
    sharedLists_.erase(it);
  }
  Mesh expanded = ExpandTriangles(*mesh);
  MeshList compiled{CompileList(expanded), IsClosed(expanded)};
  sharedLists_[mesh.get()] = SharedList{mesh, compiled};
  return compiled;
}

void SceneRenderer::ReleaseUnusedMeshLists() {
  for (auto it = sharedLists_.begin(); it != sharedLists_.end();) {
    if (it->second.mesh.expired()) {
      glDeleteLists(it->second.list.list, 1);
      it = sharedLists_.erase(it);
    } else {
      ++it;
    }
  }
}

const Texture& SceneRenderer::Glow() {
  if (glow_.id) return glow_;
  const int n = 64;
  std::vector<unsigned char> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      unsigned char* p = &px[static_cast<size_t>(y * n + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<unsigned char>(a * a * 255);
    }
  glow_ = UploadRgba(px.data(), n, n, false);
  return glow_;
}

void SceneRenderer::SetUpLights(const RenderSettings& settings, Vector3 cameraPosition) {
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  float ambient[4] = {settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);

  // Fixed-function lighting costs every vertex every light, and a traffic scene has a lamp
  // on each car: keep the sun and the few local lights nearest the camera.
  std::vector<Light*> lights;
  Light* sun = settings.sun.get();
  if (sun && sun->isActiveAndEnabled()) lights.push_back(sun);
  std::vector<std::pair<float, Light*>> local;
  for (Light* l : lights_) {
    if (l == sun || !l->isActiveAndEnabled()) continue;
    if (l->type == LightType::Directional) {
      if (lights.size() < 2) lights.push_back(l);
      continue;
    }
    float d = Vector3::Distance(l->transform().position(), cameraPosition) - l->range;
    local.emplace_back(d, l);
  }
  std::sort(local.begin(), local.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const size_t maxLocal = kMaxLocalLights[QualitySettings::level()];
  for (size_t i = 0; i < local.size() && i < maxLocal; ++i) lights.push_back(local[i].second);
  bool anyDirectional = std::any_of(lights.begin(), lights.end(),
                                    [](Light* l) { return l->type == LightType::Directional; });
  for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
  float black[4] = {0, 0, 0, 1};
  int slot = 0;
  auto directional = [&](Quaternion rotation, Color c, float intensity) {
    Vector3 towards = -(rotation * Vector3::forward());
    float pos[4] = {towards.x, towards.y, towards.z, 0};
    float diffuse[4] = {c.r * intensity, c.g * intensity, c.b * intensity, 1};
    GLenum id = GL_LIGHT0 + slot++;
    glEnable(id);
    glLightfv(id, GL_POSITION, pos);
    glLightfv(id, GL_DIFFUSE, diffuse);
    glLightfv(id, GL_AMBIENT, black);
    glLightfv(id, GL_SPECULAR, black);
    glLightf(id, GL_CONSTANT_ATTENUATION, 1);
    glLightf(id, GL_LINEAR_ATTENUATION, 0);
    glLightf(id, GL_QUADRATIC_ATTENUATION, 0);
    glLightf(id, GL_SPOT_CUTOFF, 180);
  };
  if (!anyDirectional) directional(kDefaultSun, Color::white(), 1.0f);
  for (Light* l : lights) {
    if (slot >= 8) break;
    if (l->type == LightType::Directional) {
      directional(l->transform().rotation(), l->color, l->intensity);
      continue;
    }
    Vector3 p = l->transform().position();
    float pos[4] = {p.x, p.y, p.z, 1};
    float diffuse[4] = {l->color.r * l->intensity, l->color.g * l->intensity,
                        l->color.b * l->intensity, 1};
    GLenum id = GL_LIGHT0 + slot++;
    glEnable(id);
    glLightfv(id, GL_POSITION, pos);
    glLightfv(id, GL_DIFFUSE, diffuse);
    glLightfv(id, GL_AMBIENT, black);
    glLightfv(id, GL_SPECULAR, black);
    float range = std::max(l->range, 0.01f);
    // Falls to about a tenth at the light's range.
    glLightf(id, GL_CONSTANT_ATTENUATION, 1);
    glLightf(id, GL_LINEAR_ATTENUATION, 1.0f / range);
    glLightf(id, GL_QUADRATIC_ATTENUATION, 8.0f / (range * range));
    if (l->type == LightType::Spot) {
      Vector3 d = l->transform().forward();
      float dir[3] = {d.x, d.y, d.z};
      glLightfv(id, GL_SPOT_DIRECTION, dir);
      glLightf(id, GL_SPOT_CUTOFF, 30);
    } else {
      glLightf(id, GL_SPOT_CUTOFF, 180);
    }
  }
}

void SceneRenderer::SetUpFog(const RenderSettings& s) {
  if (!s.fog) {
    glDisable(GL_FOG);
    return;
  }
  glEnable(GL_FOG);
  float c[4] = {s.fogColor.r, s.fogColor.g, s.fogColor.b, 1};
  glFogfv(GL_FOG_COLOR, c);
  switch (s.fogMode) {
    case FogMode::Linear:
      glFogi(GL_FOG_MODE, GL_LINEAR);
      glFogf(GL_FOG_START, s.fogStartDistance);
      glFogf(GL_FOG_END, s.fogEndDistance);
      break;
    case FogMode::Exponential:
      glFogi(GL_FOG_MODE, GL_EXP);
      glFogf(GL_FOG_DENSITY, s.fogDensity);
      break;
    case FogMode::ExponentialSquared:
      glFogi(GL_FOG_MODE, GL_EXP2);
      glFogf(GL_FOG_DENSITY, s.fogDensity);
      break;
  }
}

void SceneRenderer::DrawMesh(const MeshRenderer& mr, const Matrix4& modelView, unsigned list,
                             DrawState& state) {
  glLoadMatrixf(modelView.data());
  const Material* m = mr.material.get();
  Color color = m ? m->color : Color::white();
  const Texture* tex = !m                    ? nullptr
                       : m->picture          ? &textures_.Get(m->picture)
                       : !m->texture.empty() ? &textures_.Get(m->texture)
                                             : nullptr;
  unsigned texture = tex ? tex->id : 0;
  // Mesa re-validates its fixed-function state on every change: change only what differs.
  if (texture != state.texture) {
    if (texture) {
      if (!state.texture) glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, texture);
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    state.texture = texture;
    if (state.shadowFold) shadowMap_.Pause(texture != 0);
  }
  if (texture) {
    Vector2 offset = m->textureOffset, scale = m->textureScale;
    if (!(offset == state.offset) || !(scale == state.scale) || !state.textureMatrixSet) {
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      // The engine's rule: uv · scale + offset; a scrolling offset moves the picture.
      glTranslatef(offset.x, offset.y, 0);
      glScalef(scale.x, scale.y, 1);
      glMatrixMode(GL_MODELVIEW);
      state.offset = offset;
      state.scale = scale;
      state.textureMatrixSet = true;
    }
  }
  Color e = m ? m->emission : Color::black();
  if (auto glow = glows_.find(&mr); glow != glows_.end() && glow->second->isActiveAndEnabled()) {
    const Light& l = *glow->second;
    float k = std::clamp(l.intensity, 0.0f, 1.0f);
    e = {std::min(1.0f, e.r + l.color.r * k), std::min(1.0f, e.g + l.color.g * k),
         std::min(1.0f, e.b + l.color.b * k), 1};
  }
  if (!(e == state.emission)) {
    float emission[4] = {e.r, e.g, e.b, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    state.emission = e;
  }
  // With colour material on, a new colour is new lighting for the GL to work out.
  if (!state.colorSet || color.r != state.color.r || color.g != state.color.g ||
      color.b != state.color.b || color.a != state.color.a) {
    Color4(color, 1);
    state.color = color;
    state.colorSet = true;
  }
  glCallList(list);
}

void SceneRenderer::Collect() {
  preparedReady_ = false;
  ReleaseUnusedMeshLists();
  // One walk over the scene for everything drawn, instead of one per kind.
  meshes_.clear();
  placed_.clear();
  lights_.clear();
  particles_.clear();
  flares_.clear();
  glows_.clear();
  waters_.clear();
  cameras_.clear();
  canvases_.clear();
  audioSources_.clear();
  Engine::Current().ForEachObject([&](GameObject& go) {
    if (!go.activeInHierarchy()) return;
    const size_t firstMesh = meshes_.size();
    Light* own = nullptr;
    go.ForEachBehaviour([&](Behaviour& behaviour) {
      Behaviour* b = &behaviour;
      if (!b->enabled()) return;
      switch (KindOf(*b)) {
        case Kind::Mesh:
          meshes_.push_back(static_cast<MeshRenderer*>(b));
          break;
        case Kind::Light:
          lights_.push_back(own = static_cast<Light*>(b));
          break;
        case Kind::Particles:
          particles_.push_back(static_cast<ParticleSystem*>(b));
          break;
        case Kind::Flare:
          flares_.push_back(static_cast<LensFlare*>(b));
          break;
        case Kind::Water:
          waters_.push_back(static_cast<WaterSurface*>(b));
          break;
        case Kind::Camera:
          cameras_.push_back(static_cast<Camera*>(b));
          break;
        case Kind::Canvas:
          canvases_.push_back(static_cast<Canvas*>(b));
          break;
        case Kind::Sound:
          audioSources_.push_back(static_cast<AudioSource*>(b));
          break;
        case Kind::Other:
          break;
      }
    });
    // A lamp's lens is drawn on its light's own object and glows as the light is turned up.
    if (own)
      for (size_t i = firstMesh; i < meshes_.size(); ++i) glows_[meshes_[i]] = own;
  });
}

void SceneRenderer::Plan(ViewPlan& plan, int screenWidth, int screenHeight, Vector2 shake,
                         const Camera* viewCamera) {
  plan.screenWidth = screenWidth;
  plan.screenHeight = screenHeight;
  plan.shake = shake;
  plan.opaque.clear();
  plan.blended.clear();
  plan.casters.clear();
  const RenderSettings& settings = RenderSettings::Current();
  const Camera* camera = plan.camera = viewCamera ? viewCamera : Camera::main();
  plan.clear = settings.skyColor;
  if (camera && camera->clearFlags == CameraClearFlags::SolidColor)
    plan.clear = camera->backgroundColor;
  const ViewPixels port = plan.port = ViewportOf(camera, screenWidth, screenHeight);
  const int width = port.width, height = port.height;
  plan.sky = camera && camera->clearFlags == CameraClearFlags::Skybox;
  if (!camera) return;

  float aspect = static_cast<float>(width) / static_cast<float>(height);
  Matrix4& projection = plan.projection =
      Perspective(camera->fieldOfView, aspect, camera->nearClipPlane, camera->farClipPlane);
  projection[12] += shake.x * 2;
  projection[13] += shake.y * 2;
  const Transform& ct = camera->transform();
  const Matrix4& view = plan.view = ViewMatrix(ct.position(), ct.rotation());

  const DrawDetail& detail = DrawDetailFor(QualitySettings::level());
  // Only the main view throws shadows: a second view (the minimap) would pay for a second map.
  const bool shadows = plan.shadows = detail.shadows && shadowMap_.Available() && !viewCamera;
  const float farthest = std::min(camera->farClipPlane, detail.drawDistance);

  // Meshes outside the view are skipped: an endless road keeps patches behind the camera.
  const float ty = plan.ty = std::tan(camera->fieldOfView * float(M_PI) / 360.0f);
  plan.tx = ty * aspect;
  plan.ny = 1.0f / std::sqrt(1 + ty * ty);
  plan.nx = 1.0f / std::sqrt(1 + plan.tx * plan.tx);
  // On-screen radius in pixels of a sphere is its radius over its depth times this.
  const float pixelsPerSlope = static_cast<float>(height) / 2 / ty;
  const float smallest =
      viewCamera ? std::max(detail.smallestSize, kSecondViewSmallestPixels / pixelsPerSlope)
                 : detail.smallestSize;
  std::vector<Drawable>& opaque = plan.opaque;
  std::vector<Drawable>& blended = plan.blended;
  // Placed once a frame: the minimap's view sees the same meshes where the main one does.
  if (placed_.size() != meshes_.size()) {
    placed_.clear();
    placed_.reserve(meshes_.size());
    for (MeshRenderer* mr : meshes_) {
      const Transform& t = mr->transform();
      Placement p;
      const Vector3 scale = t.lossyScale();
      p.model = TRS(t.position(), t.rotation(), scale);
      for (int c = 0; c < 3; ++c)
        p.radius = std::max(p.radius, std::sqrt(p.model[c * 4] * p.model[c * 4] +
                                                p.model[c * 4 + 1] * p.model[c * 4 + 1] +
                                                p.model[c * 4 + 2] * p.model[c * 4 + 2]));
      // A sphere around the mesh, at the longest axis's scale: half the unit cube's diagonal
      // for a primitive, the box of its vertices for a mesh of its own.
      p.local = mr->sharedMesh ? mr->sharedMesh->bounds.center : Vector3::zero();
      p.radius *= mr->sharedMesh ? mr->sharedMesh->bounds.extents.magnitude() : 0.87f;
      // The rotation keeps handedness: only the scale's sign can turn the faces inside out.
      p.mirrored = scale.x * scale.y * scale.z < 0;
      placed_.push_back(p);
    }
  }
  for (size_t i = 0; i < meshes_.size(); ++i) {
    MeshRenderer* mr = meshes_[i];
    const Placement& p = placed_[i];
    const Matrix4& model = p.model;
    const float radius = p.radius;
    Matrix4 mv = Multiply(view, model);
    Vector3 centre = TransformPoint(mv, p.local);
    bool transparent = mr->material && mr->material->color.a < 0.999f;
    // What lies behind the camera can still throw its shadow into the view.
    if (shadows && mr->castShadows && !transparent)
      plan.casters.push_back(
          {MeshListFor(*mr, false).list, model, TransformPoint(model, p.local), radius});
    const float depth = -centre.z;
    if (!plan.InView(centre, radius, farthest)) continue;
    // Too small to matter at this level: a fence post a long way off.
    if (depth > radius && radius < smallest * depth) continue;
    const bool coarse = depth > radius && radius * pixelsPerSlope < kCoarseBelowPixels * depth;
    const MeshList list = MeshListFor(*mr, coarse);
    (transparent ? blended : opaque)
        .push_back({mr, depth, mv, radius, list.list, list.closed && !p.mirrored});
  }
  // Near to far, so hidden pixels fail the depth test before they are shaded. The closed
  // meshes go first, culled and lit one side: half their faces never reach the rasterizer and
  // each vertex is lit once. Then the open ones (planes, quads), seen from both sides.
  std::sort(opaque.begin(), opaque.end(), [](const Drawable& a, const Drawable& b) {
    return a.oneSided != b.oneSided ? a.oneSided : a.depth < b.depth;
  });
  std::sort(blended.begin(), blended.end(),
            [](const Drawable& a, const Drawable& b) { return a.depth > b.depth; });
}

SceneRenderer::ViewPlan& SceneRenderer::PlanOf(const Camera* viewCamera) {
  auto& plan = viewCamera ? secondPlan_ : preparedPlan_;
  if (!plan) plan = std::make_unique<ViewPlan>();
  return *plan;
}

void SceneRenderer::Prepare(int width, int height, Vector2 shake) {
  Plan(PlanOf(nullptr), width, height, shake, nullptr);
  preparedReady_ = true;
}

DrawStats SceneRenderer::Draw(int screenWidth, int screenHeight, Vector2 shake,
                              const Camera* viewCamera) {
  ViewPlan& plan = PlanOf(viewCamera);
  const bool ready = preparedReady_ && !viewCamera && plan.screenWidth == screenWidth &&
                     plan.screenHeight == screenHeight && plan.shake.x == shake.x &&
                     plan.shake.y == shake.y;
  if (!viewCamera) preparedReady_ = false;
  if (!ready) Plan(plan, screenWidth, screenHeight, shake, viewCamera);
  DrawStats stats;
  const RenderSettings& settings = RenderSettings::Current();
  const Camera* camera = plan.camera;
  const ViewPixels port = plan.port;
  const int width = port.width, height = port.height;
  glClearColor(plan.clear.r, plan.clear.g, plan.clear.b, 1);
  glDepthMask(GL_TRUE);
  // The sky covers every pixel the scene leaves: filling the colour first would be wasted.
  const bool sky = plan.sky;
  glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return stats;
  const Transform& ct = camera->transform();
  const DrawDetail& detail = DrawDetailFor(QualitySettings::level());
  const bool shadows = plan.shadows;
  const Matrix4& projection = plan.projection;
  const Matrix4& view = plan.view;
  std::vector<Drawable>& opaque = plan.opaque;
  std::vector<Drawable>& blended = plan.blended;
  std::vector<PlacedList>& casters = plan.casters;
  if (shadows) {
    Vector3 forward = ct.rotation() * Vector3::forward();
    Vector3 focus = ct.position() + forward * (detail.shadowReach * 0.5f);
    shadowMap_.Render(SunForward(settings), focus, detail.shadowReach, detail.shadowMapSize,
                      casters, width, height);
    glViewport(port.x, port.y, width, height);
  }

  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(view.data());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The view mirrors z (see ViewMatrix), so faces wound counter-clockwise in the engine's
  // axes reach the card clockwise: that is their front, and two-sided lighting needs to know.
  glFrontFace(GL_CW);
  glDisable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  SetUpLights(settings, ct.position());
  if (camera->fog)
    SetUpFog(settings);
  else
    glDisable(GL_FOG);

  DrawState state;
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  float black[4] = {0, 0, 0, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
  if (shadows) {
    shadowMap_.BeginFold(view, kShadowDarkness);
    state.shadowFold = true;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  bool culling = true;
  for (size_t i = 0; i < opaque.size(); ++i) {
    if (culling && !opaque[i].oneSided) {
      glDisable(GL_CULL_FACE);
      glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
      culling = false;
    }
    DrawMesh(*opaque[i].mesh, opaque[i].modelView, opaque[i].list, state);
    if (i + 1 == kMeshesInFirstFlush || (i + 1) % kMeshesPerFlush == 0) glFlush();
  }
  if (culling) {
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  }
  if (shadows) {
    shadowMap_.EndFold();
    state.shadowFold = false;
    // What the fold could not darken: textured meshes, drawn once more.
    std::vector<PlacedList> receivers;
    for (const Drawable& d : opaque) {
      const Material* m = d.mesh->material.get();
      if (m && !m->texture.empty() && shadowMap_.Covers(d.mesh->transform().position(), d.radius))
        receivers.push_back({d.list, d.modelView, {}, 0});
    }
    shadowMap_.Apply(view, receivers, kShadowDarkness);
    glEnable(GL_LIGHTING);
    state = DrawState();
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
  }
  if (sky) {
    // After the opaque meshes: the sky is shaded only where nothing nearer stands.
    sky_.Draw(settings, ct.rotation());
    glEnable(GL_LIGHTING);
    if (camera->fog && settings.fog) glEnable(GL_FOG);
    state = DrawState{};
  }
  if (!waters_.empty()) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    // Under the minimap's picture the sea needs no fine waves.
    // The sea is not held to the level's draw distance: the camera's far plane ends it.
    auto seaInView = [&](Vector3 centre, float radius) {
      return plan.InView(TransformPoint(view, centre), radius, camera->farClipPlane);
    };
    water_.Draw(waters_, view, ct.position(), seaInView, viewCamera ? kSecondViewWaterCells : 512);
    state = DrawState{};
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Drawable& d : blended) DrawMesh(*d.mesh, d.modelView, d.list, state);
  stats.meshes = static_cast<int>(opaque.size() + blended.size());

  float none[4] = {0, 0, 0, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_LIGHTING);
  const bool effects = QualitySettings::level() > 0;
  if (effects) DrawParticles(*camera, view, stats);
  glDisable(GL_FOG);
  if (effects) DrawFlares(Multiply(projection, view), ct.position(), width, height, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glFrontFace(GL_CCW);
  return stats;
}

void SceneRenderer::DrawParticles(const Camera& camera, const Matrix4& view, DrawStats& stats) {
  const auto& systems = particles_;
  if (systems.empty()) return;
  Quaternion cr = camera.transform().rotation();
  Vector3 right = cr * Vector3::right(), up = cr * Vector3::up();
  glLoadMatrixf(view.data());
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, Glow().id);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBegin(GL_QUADS);
  for (ParticleSystem* ps : systems) {
    if (!ps->isActiveAndEnabled()) continue;
    const Transform& t = ps->transform();
    Matrix4 local = TRS(t.position(), t.rotation(), t.lossyScale());
    for (const auto& p : ps->particles()) {
      Vector3 c = ps->simulateInWorldSpace ? p.position : TransformPoint(local, p.position);
      float fade = p.lifetime > 0 ? 1.0f - p.age / p.lifetime : 1.0f;
      Color4(p.color, std::clamp(fade, 0.0f, 1.0f));
      Vector3 r = right * (p.size / 2), u = up * (p.size / 2);
      Vector3 a = c - r - u, b = c + r - u, d = c + r + u, e = c - r + u;
      glTexCoord2f(0, 0);
      glVertex3f(a.x, a.y, a.z);
      glTexCoord2f(1, 0);
      glVertex3f(b.x, b.y, b.z);
      glTexCoord2f(1, 1);
      glVertex3f(d.x, d.y, d.z);
      glTexCoord2f(0, 1);
      glVertex3f(e.x, e.y, e.z);
      ++stats.particles;
    }
  }
  glEnd();
}

void SceneRenderer::DrawFlares(const Matrix4& viewProjection, Vector3 cameraPosition, int width,
                               int height, DrawStats& stats) {
  const auto& flares = flares_;
  if (flares.empty()) return;
  // A flat glow at its lamp's depth: whatever stands between the lamp and the eye hides it
  // (a car in front), the surface the lamp sits on does not. Near 1 maps to depth 1 here.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, 1, -1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);  // tested against the scene, never written
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, Glow().id);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  for (LensFlare* f : flares) {
    if (!f->isActiveAndEnabled() || f->brightness <= 0) continue;
    float w = 0;
    Vector3 at = f->transform().position();
    // A lamp sits on its car's skin: test its depth a little nearer the eye than that.
    Vector3 toEye = cameraPosition - at;
    float eye = toEye.magnitude();
    if (eye > kFlareLift) at = at + toEye * (kFlareLift / eye);
    Vector3 clip = TransformPoint(viewProjection, at, &w);
    if (w <= 0) continue;  // behind the camera
    float x = (clip.x / w * 0.5f + 0.5f) * width, y = (clip.y / w * 0.5f + 0.5f) * height;
    // Past the far plane (a sun) it still glows over the sky, never over geometry.
    float z = std::clamp(clip.z / w, -1.0f, 0.99999f);
    float r = height * 0.12f * std::min(f->brightness, 4.0f);
    Color4(f->color, 0.8f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x - r, y - r, z);
    glTexCoord2f(1, 0);
    glVertex3f(x + r, y - r, z);
    glTexCoord2f(1, 1);
    glVertex3f(x + r, y + r, z);
    glTexCoord2f(0, 1);
    glVertex3f(x - r, y + r, z);
    glEnd();
    ++stats.flares;
  }
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace frontend
