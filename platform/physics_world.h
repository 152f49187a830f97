// The Bullet world behind the physics API, one per engine. Bodies and colliders join it in
// OnEnable and leave in OnDisable; each fixed step it takes the poses game code set, steps,
// writes the poses back and calls the contact and trigger callbacks.
// Only the physics sources include this header (it brings in Bullet).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/physics_geometry.h"
#include "platform/physics_settings.h"

namespace engine {

namespace physics_detail {

// Tells the world's Bullet objects apart through their user index.
enum ObjectKind : int { kBodyObject = 1, kStaticObject = 2 };

struct ColliderRecord {
  Collider* collider = nullptr;
  uint64_t serial = 0;  // registration order: the order callbacks are made in
  BodyRecord* body = nullptr;
  bool needsResolve = true;  // attachment to a body not worked out yet
  // What the world last built from the collider.
  bool trigger = false;
  Vector3 center, size{1, 1, 1};
  int layer = 0;
  uint64_t chain = 0;  // transform chain signature (up to the body, or to the root)
  Vector3 warnedSize{1, 1, 1};
  // Solid colliders: their Bullet shape; on a body they are a part of its shape.
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static solid colliders
  int childIndex = -1;
  // Pose relative to the body's object frame (unscaled), for colliders on a body.
  Vector3 localPosition;
  Quaternion localRotation;
  // The world box this step (triggers and their partners).
  Obb box;
  Bounds aabb;
};

struct BodyRecord {
  Rigidbody* rb = nullptr;
  uint64_t serial = 0;
  std::vector<ColliderRecord*> members;  // by serial
  std::vector<ColliderRecord*> solids;   // by child index
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  bool shapeDirty = true;
  bool kinematic = false;
  bool inWorld = false;
  uint64_t chain = 0;  // signature after the world last wrote the pose
  Vector3 scale{1, 1, 1};
  uint32_t layers = 0;  // layers of its solid parts
  Vector3 shapeCenter;  // centre of the solid parts by volume (local)
  Vector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
  // Velocities going into the solver this step, for the relative velocity of contacts.
  Vector3 velocityIn, angularIn;
  Vector3 hold;  // centre of mass before the step, for frozen position axes
  // A kinematic move requested through MovePosition/MoveRotation, written back after the step.
  bool kinematicMove = false;
  Vector3 movePosition;
  Quaternion moveRotation;
};

// One contact point between two colliders; the normal points from b towards a.
struct ContactRec {
  uint64_t a = 0, b = 0;  // collider serials, a < b
  Collider* ca = nullptr;
  Collider* cb = nullptr;
  Vector3 point, normal;
  float separation = 0, impulse = 0;
};

// Two colliders touching (or a trigger overlapping a solid) during a step.
struct PairRec {
  uint64_t a = 0, b = 0;  // a < b
  bool trigger = false;
  Collider* ca = nullptr;
  Collider* cb = nullptr;
  int first = 0, count = 0;  // its points in the step's contact list
};

uint64_t ChainSignature(const Transform* from, const Transform* stopAt);

}  // namespace physics_detail

class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(Collider& c);
  void Unregister(Collider& c);

  // One fixed step: take game moves, step Bullet, write poses back, call back.
  void Step(float dt);
  // Brings the Bullet side up to date with the scene (done before each step).
  void Sync();
  // Builds the body now when its mass properties are asked for before the first step.
  void EnsureBuilt(physics_detail::BodyRecord& b);

  physics_detail::PhysicsSettings& settings() { return settings_; }
  template <class F>
  void ForEachCollider(F&& fn) const {
    for (auto& c : colliders_) fn(*c);
  }
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  int stepCount() const { return steps_; }

 private:
  class Filter;

  void Resolve(physics_detail::ColliderRecord& c);
  void Attach(physics_detail::ColliderRecord& c, physics_detail::BodyRecord* body);
  void RefreshCollider(physics_detail::ColliderRecord& c);
  void BuildStatic(physics_detail::ColliderRecord& c);
  void DropStatic(physics_detail::ColliderRecord& c);
  void RebuildBody(physics_detail::BodyRecord& b);
  void AddBodyToWorld(physics_detail::BodyRecord& b);
  void RemoveBodyFromWorld(physics_detail::BodyRecord& b);
  void UpdateMassProps(physics_detail::BodyRecord& b);
  void PrepareBody(physics_detail::BodyRecord& b, float dt);
  void FinishBody(physics_detail::BodyRecord& b);
  void RefreshFilters();
  void UpdateBoxes();
  void GatherContacts(std::vector<physics_detail::PairRec>& out);
  void GatherTriggers(std::vector<physics_detail::PairRec>& out);
  void Dispatch(std::vector<physics_detail::PairRec>& current);
  void DropPairsOf(uint64_t serial);
  physics_detail::ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex) const;
  void WarnSize(physics_detail::ColliderRecord& c);

  Engine& engine_;
  physics_detail::PhysicsSettings& settings_;
  int system_ = 0;
  int steps_ = 0;
  uint64_t nextSerial_ = 1;
  uint64_t filterVersion_ = 0;
  bool resolveAll_ = false;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<Filter> filter_;

  std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliders_;  // by serial
  std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodies_;         // by serial
  std::vector<physics_detail::PairRec> pairs_;  // touching last step, sorted
  std::vector<physics_detail::ContactRec> contacts_;  // this step's points
  int pendingResolve_ = 0;
};

}  // namespace engine
