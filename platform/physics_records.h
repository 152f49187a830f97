// The world's records of bodies and colliders, and their Bullet objects (physics sources only).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics.h"
#include "platform/physics_geometry.h"

namespace engine::physics_detail {

// Tells the world's Bullet objects apart through their user index.
enum ObjectKind : int { kBodyObject = 1, kStaticObject = 2 };

struct ColliderRecord {
  Collider* collider = nullptr;
  const PhysicsWorld* world = nullptr;
  const BoxCollider* boxCollider = nullptr;  // the same, when it is a box (no virtual calls)
  // Its object and transform, read each step without going through the collider.
  const GameObject* gameObject = nullptr;
  const Transform* transform = nullptr;
  uint64_t serial = 0;  // registration order: the order callbacks are made in
  BodyRecord* body = nullptr;
  bool needsResolve = true;  // attachment to a body not worked out yet
  // What the world last built from the collider.
  bool trigger = false;
  Vector3 center, size{1, 1, 1};
  int layer = 0;
  uint64_t chain = 0;  // transform chain signature (up to the body, or to the root)
  uint64_t stamp = 0;  // the transform's pose stamp when last refreshed
  Vector3 warnedSize{1, 1, 1};
  bool warnedPose = false;
  // Solid colliders: their Bullet shape; on a body they are a part of its shape.
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static solid colliders
  int childIndex = -1;
  // Pose relative to the body's object frame (unscaled), for colliders on a body.
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 half{0.5f, 0.5f, 0.5f};  // world half extents (scaled)
  // The world box this step (triggers and their partners).
  Obb box;
  Bounds aabb;
  // Parts of bodies: the body rotation the box's axes and extents were last worked out for,
  // and the offset from the body object's position that rotation gives. A car holding its
  // heading keeps them, and only the centre moves. Cleared whenever the part's pose on its
  // body or its size is read again.
  bool boxKept = false;
  Quaternion boxRotation;
  Vector3 boxOffset;
  bool listed = false;  // in the trigger-search list it belongs to (while those are gathered)
  // The behaviours its callbacks reach, gathered again when the components of its object or
  // of its body's object change (their count or newest component).
  std::vector<Ref<Behaviour>> receivers;
  uint64_t receiversKey[3] = {~0ull, 0, 0};
};

// What a step compares for a collider while nothing has moved: where its own fields live and
// the values the world last built from them. One array in joining order, one line each, so
// the walk reads it straight through instead of every record.
struct FieldWatch {
  const Collider* collider = nullptr;
  const BoxCollider* box = nullptr;  // the same, when it is a box
  const GameObject* gameObject = nullptr;
  ColliderRecord* record = nullptr;
  Vector3 center, size;
  int layer = 0;
  bool trigger = false;
  // A box whose kept centre and size are finite: the same bits mean the same values, so
  // most steps settle it with a compare of bits. (A value of -0 for 0 is left to the slow
  // compare, which finds it the same.)
  bool byBits = false;

  void Take(const ColliderRecord& c) {
    center = c.center;
    size = c.size;
    layer = c.layer;
    trigger = c.trigger;
    byBits = box && center.isFinite() && size.isFinite();
  }
  // Whether game code has written other values into the collider's fields since.
  bool Changed() const {
    if (byBits && collider->isTrigger == trigger && gameObject->layer == layer &&
        std::memcmp(&box->center, &center, sizeof center) == 0 &&
        std::memcmp(&box->size, &size, sizeof size) == 0)
      return false;
    if (collider->isTrigger != trigger || gameObject->layer != layer) return true;
    auto differ = [](Vector3 a, Vector3 b) { return !(a.x == b.x && a.y == b.y && a.z == b.z); };
    if (box) return differ(box->center, center) || differ(box->size, size);
    return differ(collider->shapeCenter(), center) || differ(collider->shapeSize(), size);
  }
};

struct BodyRecord {
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;  // the body's object's
  // Read from the body as its step began, for the end of the step (nothing can change them
  // in between, and the body's own memory is cold again by then).
  Vector3 stepCenter;  // centre of mass
  float stepMaxAngular = 0;
  uint64_t serial = 0;
  std::vector<ColliderRecord*> members;  // by serial
  std::vector<ColliderRecord*> solids;   // by child index
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  bool shapeDirty = true;
  bool kinematic = false;
  bool inWorld = false;
  uint64_t chain = 0;  // signature after the world last wrote the pose
  uint64_t stamp = 0;  // the transform's pose stamp when its scale was last checked
  Vector3 scale{1, 1, 1};
  uint32_t layers = 0;     // layers of its solid parts
  Vector3 shapeCenter;     // centre of the solid parts by volume (local)
  bool massKnown = false;  // the automatic inertia has been worked out once
  Vector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
  // Velocities going into the solver this step, for the relative velocity of contacts.
  Vector3 velocityIn, angularIn;
  Vector3 hold;            // centre of mass before the step, for frozen position axes
  Vector3 objectPosition;  // the body object's pose after the step
  Quaternion objectRotation;
  // The rotation last read back from Bullet and the basis it came from: a body holding its
  // heading skips turning the same matrix into the same quaternion.
  bool basisKnown = false;
  btMatrix3x3 basis;
  Quaternion basisRotation;
  // The rotation and centre of mass a pose was last placed with, and the basis and offset of
  // the centre they gave.
  bool placedKnown = false;
  Quaternion placedRotation;
  Vector3 placedCenter;
  btMatrix3x3 placedBasis;
  Vector3 placedOffset;
  // A kinematic move requested through MovePosition/MoveRotation, written back after the step.
  bool kinematicMove = false;
  Vector3 movePosition;
  Quaternion moveRotation;
};

uint64_t ChainSignature(const Transform* from, const Transform* stopAt);

}  // namespace engine::physics_detail
