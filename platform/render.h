// Drawing data: what the window draws from the scene graph. Headless, plain data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bounds.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/texture.h"

namespace engine {

enum class PrimitiveType { Box, Cylinder, Sphere, Plane, Quad };

struct Material {
  std::string name;
  Color color = Color::white();
  std::string texture;  // path under assets/, may be empty
  // Pixels made at run time (a download, a drawn map); shown in place of `texture`. Replace
  // the pointer to change the picture: the window uploads each new one once.
  std::shared_ptr<const Texture2D> picture;
  Vector2 textureOffset;
  Vector2 textureScale{1, 1};
  Color emission = Color::black();
};
using MaterialRef = std::shared_ptr<Material>;
inline MaterialRef MakeMaterial(const std::string& name, Color color) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->color = color;
  return m;
}

// A mesh of its own (a road strip, a rock): triangles over vertices in the object's frame,
// which the transform places and scales. Built once and then shared read-only by every
// renderer that draws it.
struct TriangleMesh {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;   // one per vertex
  std::vector<Vector2> uvs;       // one per vertex, or none
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from the front
  Bounds bounds;                  // of the vertices, set by RecalculateBounds

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  void RecalculateBounds();
  // Gives back what the arrays reserved to grow: a finished mesh is held as long as its
  // scene lives, headless too.
  void ShrinkToFit();
  // Whether every index names a vertex and every vertex has its normal (and uv, when given).
  bool IsValid() const;
};
using TriangleMeshRef = std::shared_ptr<const TriangleMesh>;

// A primitive mesh of unit size, scaled by the transform; or, when sharedMesh is set, that
// mesh instead.
class MeshRenderer : public Behaviour {
 public:
  PrimitiveType mesh = PrimitiveType::Box;
  TriangleMeshRef sharedMesh;
  MaterialRef material;
  std::vector<MaterialRef> extraMaterials;
  bool castShadows = true;
};

// A share of the screen, 0..1 from its bottom left.
struct ViewRect {
  float x = 0, y = 0, width = 1, height = 1;
};

enum class CameraClearFlags { Skybox, SolidColor };

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  float depth = 0;
  // The part of the screen it draws into, 0..1 from the bottom left. A camera other than the
  // main one is drawn over the main view, in order of depth.
  ViewRect rect;
  // False: this view ignores the scene's fog (a map seen from high above).
  bool fog = true;
  // The enabled camera tagged "MainCamera" (else the first enabled camera), or null.
  static Camera* main();
};

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;
};

class LensFlare : public Behaviour {
 public:
  float brightness = 1.0f;
  float fadeSpeed = 3.0f;
  Color color = Color::white();
};

// A simple emitter: particles are points with a velocity, size, colour and lifetime,
// drawn as billboards.
class ParticleSystem : public Behaviour {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
    Color color = Color::white();
  };
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1.0f;
  float emissionRate = 10.0f;  // particles a second
  int burst = 0;               // particles emitted at once on Play
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.3f;
  Color startColor = Color::white();
  Vector3 gravity;
  int maxParticles = 200;
  bool simulateInWorldSpace = true;

  void Play();
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void Update() override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0;
  float emitCarry_ = 0;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Per scene; reset when a scene loads.
struct RenderSettings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  Color skyColor{0.45f, 0.65f, 0.9f, 1};
  std::string skybox;  // a named sky material, may be empty
  Color ambientLight{0.4f, 0.4f, 0.45f, 1};
  Ref<Light> sun;

  // The running engine's settings.
  static RenderSettings& Current();
};

// How much the window draws: 0 low (no particles, glows or local lights), 1 medium (one local
// light), 2 high. Process-wide, as the screen's settings are.
namespace QualitySettings {
inline constexpr int kLevels = 3;
int level();
void SetLevel(int level);  // clamped to 0..kLevels-1
}  // namespace QualitySettings

}  // namespace engine
