/*
 * Keeps mesh data in order, finds the main camera, moves particles and holds the render and
 * quality settings. A particle system has one list: Play and Update add to it through Emit, and
 * Update also ages, moves and drops what is in it. Render settings belong to the current engine's
 * service, while the quality level is shared by the process.
 */
#include "platform/render.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/time.h"

namespace engine {

void TriangleMesh::ShrinkToFit() {
  vertices.shrink_to_fit();
  normals.shrink_to_fit();
  uvs.shrink_to_fit();
  indices.shrink_to_fit();
}

void TriangleMesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  Vector3 lo = vertices.front(), hi = vertices.front();
  for (Vector3 v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds.SetMinMax(lo, hi);
}

bool TriangleMesh::IsValid() const {
  if (indices.size() % 3 != 0 || normals.size() != vertices.size()) return false;
  if (!uvs.empty() && uvs.size() != vertices.size()) return false;
  for (uint32_t i : indices)
    if (i >= vertices.size()) return false;
  return true;
}

Camera* Camera::main() {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  Engine::Current().ForEachObject([&](GameObject& go) {
    // Once a tagged one is found nothing later can change the answer; most objects hold
    // no camera, and asking for one makes no list.
    if (tagged || !go.activeInHierarchy() || !go.GetComponent<Camera>()) return;
    for (Camera* c : go.GetComponents<Camera>()) {
      if (!c->enabled()) continue;
      // The first enabled camera met is the fallback, for when no active object tagged MainCamera
      // has an enabled one.
      if (!any) any = c;
      if (!tagged && go.tag == "MainCamera") tagged = c;
    }
  });
  return tagged ? tagged : any;
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  playTime_ = 0;
  if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Vector3 origin = simulateInWorldSpace ? transform().position() : Vector3::zero();
  Vector3 dir = transform().forward();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    // The random offset is at most 0.5 long against a forward of length 1, so the sum cannot be
    // zero and the spread stays within 30 degrees.
    p.velocity = (dir + Random::insideUnitSphere() * 0.5f).normalized() * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before new ones come, freeing their places under maxParticles. This runs
  // when stopped too, so live particles finish their lives.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  playTime_ += dt;
  // The fraction carries over: at 10 a second and a step of 0.25, 2.5 emits 2 and leaves 0.5, so
  // the next step emits 3.
  emitCarry_ += emissionRate * dt;
  int n = static_cast<int>(emitCarry_);
  emitCarry_ -= n;
  if (n > 0) Emit(n);
  if (!loop && playTime_ >= duration) playing_ = false;
}

namespace {
class RenderSettingsService : public Service {
 public:
  explicit RenderSettingsService(Engine& e) {
    // Assigned in place, so a reference from Current() stays valid and reads the defaults after an
    // unload.
    handle_ = e.sceneUnloading.Subscribe([this] { settings = RenderSettings{}; });
  }
  RenderSettings settings;
  EventHandle handle_;
};
}  // namespace

RenderSettings& RenderSettings::Current() {
  return Engine::Current().GetService<RenderSettingsService>().settings;
}

namespace QualitySettings {
namespace {
int& Level() {
  static int level = kLevels - 1;
  return level;
}
}  // namespace
int level() {
  return Level();
}
void SetLevel(int level) {
  Level() = std::clamp(level, 0, kLevels - 1);
}
}  // namespace QualitySettings

}  // namespace engine
