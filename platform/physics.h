// Rigid-body physics: bodies, box colliders, contacts, triggers, ray casts and layers.
// The world is a per-engine service stepped at every fixed step (0.02 s), after FixedUpdate;
// contact and trigger callbacks follow the step, reaching the active and enabled behaviours
// on the collider's object and on its body's object, pair by pair in the order the colliders
// joined. A contact needs a dynamic body on one side; a trigger reports the solid colliders
// it overlaps when one of the two is on a body. A collider that is disabled or deactivated
// leaves its pairs without an exit. Time scale 0 stops the world.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/bounds.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

enum RigidbodyConstraints : unsigned {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
struct ColliderRecord;
}  // namespace physics_detail

struct Ray {
  Vector3 origin, direction;
  Vector3 GetPoint(float distance) const { return origin + direction.normalized() * distance; }
};

struct RaycastHit {
  Vector3 point, normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the body's transform when the collider belongs to one
};

struct ContactPoint {
  Vector3 point, normal;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;
};

// Handed to OnCollisionEnter/Stay/Exit of the receiving body; the normals point from the
// other body towards the receiver.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other body's object, else the other collider's
  Rigidbody* rigidbody = nullptr;    // the other body, or null when it is static
  Transform* transform = nullptr;
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity;  // the other's velocity at the contact minus the receiver's
  Vector3 impulse;           // total impulse the receiver got from the contact this step
};

// On the body's root object; the colliders on it and its children (down to another body)
// form the body and move with it.
class Rigidbody : public Behaviour {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians/s
  void SetAngularVelocity(Vector3 w);

  // Each step v *= max(0, 1 - drag * dt), and the same for the angular velocity.
  float drag = 0, angularDrag = 0.05f;
  float maxAngularVelocity = 7;
  bool useGravity = true;
  bool isKinematic = false;
  unsigned constraints = RigidbodyConstraints::None;  // settable at run time

  // Local to the body's object; computed from the colliders unless set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Diagonal; computed from the colliders (about their own centre of mass, so moving the
  // centre leaves it as it is) unless set.
  Vector3 inertiaTensor() const;
  void SetInertiaTensor(Vector3 tensor);
  void ResetInertiaTensor();

  // All take effect at the next step (velocity() reads the old value until then). A force at
  // a point also turns the body by its lever arm, as a torque in the same mode. A value that
  // is not a finite number is ignored with a warning.
  void AddForce(Vector3 f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 f, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 t, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 t, ForceMode mode = ForceMode::Force);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  Vector3 position() const;
  Quaternion rotation() const;
  // Kinematic bodies travel to the pose during the next step, pushing what they meet;
  // dynamic bodies are placed there at the next step.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool WarnOnce(unsigned kind, const std::string& text);

  float mass_ = 1;
  Vector3 velocity_, angularVelocity_;
  Vector3 centerOfMass_, inertiaTensor_{1, 1, 1};
  bool customCenterOfMass_ = false, customInertia_ = false;
  // Gathered until the next step: accelerations integrated over the step, and immediate
  // changes of velocity and angular velocity.
  Vector3 linearAcceleration_, angularAcceleration_, deltaV_, deltaW_;
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
  unsigned warned_ = 0;
  physics_detail::BodyRecord* record_ = nullptr;
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;  // may switch at run time
  // The body it belongs to, or null when it is static.
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned box around it.
  Bounds bounds() const;
  // Against this collider only.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  Vector3 ClosestPoint(Vector3 worldPoint) const;

  // The box in the collider's object frame (before its scale).
  virtual Vector3 shapeCenter() const = 0;
  virtual Vector3 shapeSize() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  physics_detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};

  Vector3 shapeCenter() const override { return center; }
  Vector3 shapeSize() const override { return size; }
};

namespace Physics {
inline constexpr int DefaultRaycastLayers = ~(1 << 2);
Vector3 gravity();
void SetGravity(Vector3 g);
// Whether UseGlobal queries hit triggers (they do unless set off).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
// The nearest hit. A mask of -1 leaves out the "Ignore Raycast" layer, as default queries do.
// World queries look through the broadphase, so a cast costs the boxes near the ray, not all.
// The parts of `ignoreBody` are not in the way (a car's own wheel rays start inside it).
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
             float maxDistance = Mathf::Infinity, int layerMask = -1,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
             const Rigidbody* ignoreBody = nullptr);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
             int layerMask = -1, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             int layerMask = -1, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                   float maxDistance = Mathf::Infinity, int layerMask = -1,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Every collider overlapping the box (a mask of -1 takes every layer).
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                  Quaternion orientation = Quaternion::identity(),
                                  int layerMask = -1,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
// Stops or restores contacts between two colliders.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
}  // namespace Physics

// Layer names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
// 8..31 are free for the game. Names are per engine.
namespace LayerMask {
int NameToLayer(const std::string& name);  // -1 when unknown
std::string LayerToName(int layer);        // "" when unnamed
int GetMask(std::initializer_list<std::string> names);
void SetLayerName(int layer, const std::string& name);
}  // namespace LayerMask

}  // namespace engine
