#include "race/buoyancy.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"

using engine::Vector3;

namespace {
constexpr float kProbe = 10;   // start-up rays reach this far into the body from each side
constexpr float kDepth = 100;  // the submerged test starts this far under the surface
}  // namespace

void Buoyancy::Awake() {
  if (engine::GameObject* go = engine::GameObject::Find("Ocean"))
    ocean = go->GetComponent<OceanBase>();
  // Said once here: every physics step would say it again.
  if (!ocean)
    engine::Debug::LogError("Buoyancy on \"" + gameObject().name +
                            "\": no object named \"Ocean\" with an OceanBase; it will not float");
}

void Buoyancy::Start() {
  const size_t n = samplePoints.size();
  precomputedHeights.assign(n, 0);
  bottomPoints = samplePoints;
  prevVelocities.assign(n, 0);
  auto* collider = GetComponent<engine::Collider>();
  if (!collider) return;
  const engine::Transform& t = transform();
  for (size_t i = 0; i < n; ++i) {
    Vector3 w = t.position() + t.rotation() * samplePoints[i];
    engine::RaycastHit hit;
    if (collider->Raycast({w - Vector3::up() * kProbe, Vector3::up()}, hit, kProbe))
      precomputedHeights[i] += kProbe - hit.distance;
    if (collider->Raycast({w + Vector3::up() * kProbe, Vector3::down()}, hit, kProbe)) {
      precomputedHeights[i] += kProbe - hit.distance;
      // Along world down, turned into the body's frame.
      bottomPoints[i] += t.InverseTransformDirection(Vector3::down() * (kProbe - hit.distance));
    }
  }
}

void Buoyancy::FixedUpdate() {
  if (!ocean) return;
  auto* body = GetComponent<engine::Rigidbody>();
  auto* collider = GetComponent<engine::Collider>();
  const size_t n = std::min(samplePoints.size(), precomputedHeights.size());
  if (!body || !collider || n == 0) return;
  const float dt = engine::Time::fixedDeltaTime();
  // The pose once: each world query walks the transform's parents again.
  const Vector3 position = transform().position();
  const engine::Quaternion rotation = transform().rotation();
  std::vector<Vector3> s(n);
  std::vector<float> v(n), a(n), f(n, 0);
  for (size_t i = 0; i < n; ++i) {
    s[i] = position + rotation * samplePoints[i];
    v[i] = body->GetPointVelocity(s[i]).y;
    a[i] = (v[i] - prevVelocities[i]) / dt;
    prevVelocities[i] = v[i];
  }
  isInWater = false;
  for (size_t i = 0; i < n; ++i) {
    Vector3 b = position + rotation * bottomPoints[i];
    float h = ocean->GetWaterHeightAtLocation(b.x, b.z);
    engine::RaycastHit hit;
    // A point neither start-up ray found has no thickness to be submerged by.
    if (precomputedHeights[i] > 0 &&
        collider->Raycast({{b.x, h - kDepth, b.z}, Vector3::up()}, hit, kDepth))
      f[i] = engine::Mathf::Clamp01((h - b.y) / precomputedHeights[i]);
    if (f[i] > 0) isInWater = true;
  }
  const float share = body->mass() / static_cast<float>(n);
  for (size_t i = 0; i < n; ++i) {
    if (f[i] <= 0) continue;
    Vector3 lift = Vector3::up() * (std::max(-a[i], gravity) * share * f[i] * waterMassRatio);
    Vector3 damping = Vector3::up() * (v[i] * (v[i] < 0 ? bounce : rebound) * f[i]);
    body->AddForceAtPosition(lift - damping, s[i]);
  }
}
