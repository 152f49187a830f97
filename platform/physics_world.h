// The Bullet world behind the physics API, one per engine (engine.GetService<PhysicsWorld>(),
// made when the first body or collider joins). Bodies and colliders join it in OnEnable and
// leave in OnDisable; each fixed step it takes the poses game code set, steps, writes the
// poses back and calls the contact and trigger callbacks. Bullet stays behind this header:
// its types are only named here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/physics_settings.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

namespace physics_detail {

struct FieldWatch;

// One contact point between two colliders; the normal points from b towards a.
struct ContactRec {
  uint64_t a = 0, b = 0;  // collider serials, a < b
  Collider* ca = nullptr;
  Collider* cb = nullptr;
  Vector3 point, normal;
  float separation = 0, impulse = 0;
  int order = 0;
};

// Two colliders touching (or a trigger overlapping a solid) during a step.
class ZOrder;

struct PairRec {
  uint64_t a = 0, b = 0;  // a < b
  bool trigger = false;
  Collider* ca = nullptr;
  Collider* cb = nullptr;
  int first = 0, count = 0;  // its points in the step's contact list
};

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
  void MarkPartsSeen(physics_detail::BodyRecord& b, bool justMoved);
  // Builds the body now when its mass properties are asked for before the first step.
  void EnsureBuilt(physics_detail::BodyRecord& b);

  // The colliders a ray or a box query must test exactly, in the order they joined: the
  // static solid ones the broadphase finds along the ray (or in the box), and those it does
  // not hold (triggers when asked for, the parts of bodies near it). The world is brought up
  // to date first when anything moved or joined since it last was. `unitDirection` is of
  // length 1; `maxDistance` may be infinite.
  void RayCandidates(Vector3 origin, Vector3 unitDirection, float maxDistance, bool withTriggers,
                     const Rigidbody* ignoreBody, std::vector<Collider*>& out);
  void BoxCandidates(const Bounds& box, bool withTriggers, std::vector<Collider*>& out);
  // A list for a query's candidates, kept to spare an allocation per cast (queries do not
  // nest: the exact tests they run make none).
  std::vector<Collider*>& queryScratch() { return scratchCandidates_; }

  // Nothing has moved, joined or changed filters since the world last brought itself up to
  // date with the scene.
  bool upToDate() const {
    return pendingResolve_ == 0 && syncedEpoch_ == Transform::poseEpoch() &&
           settings_.filterVersion() == filterVersion_;
  }

  physics_detail::PhysicsSettings& settings() { return settings_; }
  template <class F>
  void ForEachCollider(F&& fn) const {
    for (auto& c : colliders_) fn(*c);
  }
  int stepCount() const { return steps_; }

 private:
  class Filter;
  struct LooseBody {
    physics_detail::BodyRecord* body = nullptr;
    float radius = 0;  // about the body object's position, around every part
    std::vector<physics_detail::ColliderRecord*> parts;
  };

  void PrepareQuery();
  void RebuildLoose();
  void SortCandidates(std::vector<Collider*>& out);

  void Resolve(physics_detail::ColliderRecord& c);
  void MarkForResolve(Transform& t);
  void Attach(physics_detail::ColliderRecord& c, physics_detail::BodyRecord* body);
  void RefreshCollider(physics_detail::ColliderRecord& c);
  void SyncFields();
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
  void HoldSeparatingPairs(std::vector<physics_detail::PairRec>& out);
  void GatherTriggers(std::vector<physics_detail::PairRec>& out);
  void MeetTrigger(physics_detail::ColliderRecord* t, physics_detail::ColliderRecord* s,
                   std::vector<physics_detail::PairRec>& out);
  void Dispatch(std::vector<physics_detail::PairRec>& current);
  void DropPairsOf(uint64_t serial);
  const std::vector<Ref<Behaviour>>& ReceiversOf(Collider& c);
  physics_detail::ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex) const;
  void WarnSize(physics_detail::ColliderRecord& c);
  void WarnPose(physics_detail::ColliderRecord& c);

  Engine& engine_;
  physics_detail::PhysicsSettings& settings_;
  int system_ = 0;
  int steps_ = 0;
  uint64_t nextSerial_ = 1;
  uint64_t filterVersion_ = 0;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<Filter> filter_;

  std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliders_;  // by serial
  std::vector<physics_detail::FieldWatch> watch_;  // colliders_'s fields, in the same order
  std::vector<physics_detail::ColliderRecord*> refreshed_;           // during this sync
  std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodies_;  // by serial
  std::vector<physics_detail::PairRec> pairs_;                       // touching last step, sorted
  std::vector<physics_detail::PairRec> currentPairs_;      // this step's, gathered before dispatch
  std::vector<physics_detail::ContactRec> contacts_;       // this step's points
  std::vector<physics_detail::ContactRec> foundContacts_;  // Bullet's points, before pairing
  int pendingResolve_ = 0;
  std::vector<Ref<Behaviour>> spareReceivers_;
  // What trigger overlaps are looked for among, gathered again when colliders join, leave or
  // turn into or out of triggers: the parts of bodies, and the static colliders that could
  // meet one. Statics move rarely, so their order is put right only after one moved.
  std::unique_ptr<physics_detail::ZOrder> bodyTriggers_, bodySolids_, staticTriggers_,
      staticSolids_;
  bool sweepDirty_ = true;
  bool staticsMoved_ = true;
  Collision scratch_;
  bool dispatching_ = false;
  std::vector<std::unique_ptr<physics_detail::ColliderRecord>> retired_;

  // Queries: what the broadphase does not hold, rebuilt when that changes, and the pose
  // epoch the Bullet side last matched.
  uint64_t syncedEpoch_ = ~0ull;
  int staticsJoined_ = 0;  // since the broadphase's tree was last rebuilt
  int fixedLeaves_ = 0;    // in its tree of fixed things, when that was last rebuilt
  bool looseDirty_ = true;
  std::vector<physics_detail::ColliderRecord*> looseSingles_;
  std::vector<LooseBody> looseBodies_;
  std::vector<physics_detail::ColliderRecord*> found_;
  std::vector<Collider*> scratchCandidates_;
};

}  // namespace engine
