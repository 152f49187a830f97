#include "platform/physics_world.h"
#include "platform/physics_records.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/physics_convert.h"
#include "platform/physics_stepped_world.h"
#include "platform/physics_z_order.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bullet multiplies the frictions of the two surfaces: this gives 0.6 for two default ones.
constexpr float kFriction = 0.7746f;
constexpr float kDefaultMargin = 0.04f;
constexpr int kRebuildAfter = 32;
constexpr int kPooledManifolds = 512;
constexpr size_t kFewRefreshed = 16;

// The settings of the world being stepped, for Bullet's per-part filter (a plain function).
const PhysicsSettings* gStepping = nullptr;

// Decides for two child shapes of compounds, where the broadphase filter could only judge whole
// bodies: a body with parts on layers 1 and 2 passes there if either layer meets the other side.
// Shapes without a record are let through.
bool PartsMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderRecord*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderRecord*>(s1->getUserPointer());
  if (!a || !b || !gStepping) return true;
  if (!gStepping->LayersCollide(a->layer, b->layer)) return false;
  return !gStepping->PairIgnored(a->collider->instanceId(), b->collider->instanceId());
}

// The comparison is exact because it detects edits, not closeness. A NaN component never equals
// itself, so such a vector reads as changed each time.
bool Same(Vector3 a, Vector3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

std::string Describe(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

bool Finite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A frozen axis gets factor 0 and a free one 1, so freezing only y gives (1, 0, 1).
Vector3 FactorsOf(unsigned constraints, unsigned x, unsigned y, unsigned z) {
  return {constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f,
          constraints & z ? 0.0f : 1.0f};
}

std::unique_ptr<btBoxShape> MakeBox(Vector3 half, ColliderRecord* owner) {
  auto box = std::make_unique<btBoxShape>(Bt(half));
  float smallest = std::min(half.x, std::min(half.y, half.z));
  // The margin is at most a fifth of the thinnest half extent: half extents (0.5, 0.05, 0.5) give
  // 0.01 instead of 0.04.
  box->setMargin(std::min(kDefaultMargin, smallest * 0.2f));
  box->setUserPointer(owner);
  return box;
}

}  // namespace

// Hashes the address and version of t and its parents, stopping before stopAt, so a new parent
// changes the result as well as a new version. With the body as stopAt, moving the body leaves its
// parts' signatures alone, and a collider on the body's own object gets the bare start value.
uint64_t physics_detail::ChainSignature(const Transform* t, const Transform* stopAt) {
  uint64_t h = 1469598103934665603ull;
  for (; t && t != stopAt; t = t->parent()) {
    h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
    h = (h ^ t->version()) * 1099511628211ull;
  }
  return h;
}

// Which Bullet objects may meet: never parts of one body, never two static or kinematic
// objects, and only layers the matrix lets meet.
class PhysicsWorld::Filter : public btOverlapFilterCallback {
 public:
  explicit Filter(PhysicsWorld& w) : w_(w) {}

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    Side a = Of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    Side b = Of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // Objects that carry neither of the world's user indices are not filtered.
    if (!a.known || !b.known) return true;
    if (a.body && a.body == b.body) return false;
    if (!a.dynamic && !b.dynamic) return false;
    bool anyLayer = false;
    // Visits the set bits from the lowest up; bits & (bits - 1) clears the one just handled.
    // Layers 1 and 3 (binary 1010) are visited as 1, then 3. One meeting layer is enough, since
    // PartsMeet sorts out the single parts later.
    for (uint32_t bits = a.layers; bits && !anyLayer; bits &= bits - 1) {
      int layer = __builtin_ctz(bits);
      anyLayer = (w_.settings_.CollisionMask(layer) & b.layers) != 0;
    }
    if (!anyLayer) return false;
    // An ignored pair can only be settled here when each side is a single collider; a body with
    // several solid parts may still meet the other side with the rest.
    if (a.single && b.single &&
        w_.settings_.PairIgnored(a.single->collider->instanceId(),
                                 b.single->collider->instanceId()))
      return false;
    return true;
  }

 private:
  struct Side {
    bool known = false;
    const BodyRecord* body = nullptr;
    const ColliderRecord* single = nullptr;
    bool dynamic = false;
    uint32_t layers = 0;
  };
  static Side Of(const btCollisionObject* o) {
    Side s;
    if (!o) return s;
    if (o->getUserIndex() == kStaticObject) {
      auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
      s.known = true;
      s.single = c;
      s.layers = 1u << (c->layer & 31);
    } else if (o->getUserIndex() == kBodyObject) {
      auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
      s.known = true;
      s.body = b;
      s.dynamic = !b->kinematic;
      s.layers = b->layers;
      if (b->solids.size() == 1) s.single = b->solids[0];
    }
    return s;
  }
  PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), settings_(engine.GetService<PhysicsSettings>()) {
  // Bullet's pools hold 4 096 manifolds and contact algorithms by default, 4 MB written at
  // start; scenes here keep a few hundred at most, and more are taken from the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kPooledManifolds;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledManifolds;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                          config_.get());
  // Gravity and drag are applied by the world itself, before Bullet's step.
  world_->setGravity(btVector3(0, 0, 0));
  world_->setForceUpdateAllAabbs(false);
  // The engine's default of six solver iterations (Bullet's own is ten).
  world_->getSolverInfo().m_numIterations = 6;
  filter_ = std::make_unique<Filter>(*this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  gCompoundChildShapePairCallback = &PartsMeet;
  gCompoundCompoundChildShapePairCallback = &PartsMeet;
  filterVersion_ = settings_.filterVersion();
  system_ =
      engine_.AddSystem(SystemPhase::FixedStep, [this] { Step(engine_.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemoveSystem(system_);
  for (auto& b : bodies_) {
    RemoveBodyFromWorld(*b);
    if (Rigidbody* rb = b->rb; rb && rb->alive()) rb->record_ = nullptr;
  }
  for (auto& c : colliders_) {
    DropStatic(*c);
    if (c->collider && c->collider->alive()) {
      c->collider->record_ = nullptr;
      c->collider->transform().AddCollidersBelow(-1);
    }
  }
  pairs_.clear();
  bodies_.clear();
  watch_.clear();
  colliders_.clear();
  world_.reset();
  if (gStepping == &settings_) gStepping = nullptr;
}

// ---- joining and leaving ----

void PhysicsWorld::Register(Rigidbody& rb) {
  if (rb.record_) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->rb = &rb;
  rec->transform = &rb.transform();
  rec->serial = nextSerial_++;
  rec->kinematic = rb.isKinematic;
  rb.record_ = rec.get();
  bodies_.push_back(std::move(rec));
  looseDirty_ = true;
  // Colliders on its object and below may belong to it now.
  MarkForResolve(rb.transform());
  ++pendingResolve_;
}

// Marks the whole subtree, including colliders below nested bodies; Resolve then picks the nearest
// body for each.
void PhysicsWorld::MarkForResolve(Transform& t) {
  for (auto& comp : t.gameObject().components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->record_)
      c->record_->needsResolve = true;
  for (Transform* child : t.children()) MarkForResolve(*child);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  // Bullet holds a plain pointer to the body, so it must be out before the record that owns it is
  // erased at the end.
  RemoveBodyFromWorld(*b);
  for (ColliderRecord* c : b->members) {
    c->body = nullptr;
    c->childIndex = -1;
    // Inverting the signature makes it differ from the last one, so the next RefreshCollider does
    // not return early. The collider then joins another body above or becomes static.
    c->chain = ~c->chain;
    c->needsResolve = true;
    ++pendingResolve_;
  }
  rb.record_ = nullptr;
  looseDirty_ = true;
  sweepDirty_ = true;
  std::erase_if(bodies_, [b](const std::unique_ptr<BodyRecord>& r) { return r.get() == b; });
}

void PhysicsWorld::Register(Collider& c) {
  if (c.record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &c;
  rec->boxCollider = dynamic_cast<const BoxCollider*>(&c);
  rec->gameObject = &c.gameObject();
  rec->transform = &c.transform();
  rec->world = this;
  rec->serial = nextSerial_++;
  rec->trigger = c.isTrigger;
  rec->layer = c.gameObject().layer;
  c.record_ = rec.get();
  FieldWatch& watch = watch_.emplace_back();
  watch.collider = &c;
  watch.box = rec->boxCollider;
  watch.gameObject = rec->gameObject;
  watch.record = rec.get();
  watch.Take(*rec);
  colliders_.push_back(std::move(rec));
  ++pendingResolve_;
  looseDirty_ = true;
  sweepDirty_ = true;
  c.transform().AddCollidersBelow(1);
}

void PhysicsWorld::Unregister(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  if (BodyRecord* b = r->body) {
    // Its shape is part of the body's: take the body out until it is rebuilt.
    RemoveBodyFromWorld(*b);
    std::erase(b->members, r);
    std::erase(b->solids, r);
    b->shapeDirty = true;
  }
  DropStatic(*r);
  DropPairsOf(r->serial);
  for (auto* list : {&bodyTriggers_, &bodySolids_, &staticTriggers_, &staticSolids_})
    if (*list) (*list)->Remove(r);
  c.record_ = nullptr;
  looseDirty_ = true;
  sweepDirty_ = true;
  c.transform().AddCollidersBelow(-1);
  auto it = std::find_if(colliders_.begin(), colliders_.end(),
                         [r](const std::unique_ptr<ColliderRecord>& p) { return p.get() == r; });
  if (it == colliders_.end()) return;
  watch_.erase(watch_.begin() + (it - colliders_.begin()));
  if (dispatching_) retired_.push_back(std::move(*it));
  colliders_.erase(it);
}

void PhysicsWorld::DropPairsOf(uint64_t serial) {
  std::erase_if(pairs_, [serial](const PairRec& p) { return p.a == serial || p.b == serial; });
}

// ---- keeping Bullet in step with the scene ----

void PhysicsWorld::EnsureBuilt(BodyRecord& b) {
  // A full Sync is needed, not just this body's rebuild, because colliders still waiting to be
  // resolved may belong to it.
  if (pendingResolve_ > 0 || b.shapeDirty) Sync();
}

void PhysicsWorld::Sync() {
  // Once everything is resolved, a collider whose transform's pose stamp is the one last seen
  // has not moved: only its own fields can differ from what the world built, and its chain
  // of parents needs no walk.
  bool all = pendingResolve_ > 0 || settings_.filterVersion() != filterVersion_;
  bool moved = all || syncedEpoch_ != Transform::poseEpoch();
  syncedEpoch_ = Transform::poseEpoch();
  if (settings_.filterVersion() != filterVersion_) RefreshFilters();
  pendingResolve_ = 0;
  refreshed_.clear();
  if (moved) {
    // The watch holds what the world built for each collider until this sync refreshes it.
    for (size_t i = 0; i < colliders_.size(); ++i) {
      ColliderRecord& c = *colliders_[i];
      if (all && c.needsResolve) Resolve(c);
      uint64_t stamp = c.transform->poseStamp();
      if (all || stamp != c.stamp || watch_[i].Changed()) {
        c.stamp = stamp;
        RefreshCollider(c);
      }
    }
  } else {
    SyncFields();
  }
  for (auto& b : bodies_) {
    if (moved) {
      Transform& t = b->rb->transform();
      uint64_t stamp = t.poseStamp();
      if ((all || stamp != b->stamp) && !b->shapeDirty && ChainSignature(&t, nullptr) != b->chain &&
          !Same(t.lossyScale(), b->scale))
        b->shapeDirty = true;
      b->stamp = stamp;
    }
    if (b->shapeDirty) {
      // Scale or parts changed: every solid part's pose relative to the body is read again.
      std::vector<ColliderRecord*> members = b->members;
      for (ColliderRecord* m : members) m->chain = ~m->chain;
      for (ColliderRecord* m : members) RefreshCollider(*m);
      RebuildBody(*b);
    }
  }
  // A part that moved to another body above leaves that one to rebuild too.
  for (auto& b : bodies_)
    if (b->shapeDirty) RebuildBody(*b);
  // The watch takes what the world now holds for those it refreshed (a handful, most steps).
  if (all || refreshed_.size() > kFewRefreshed) {
    for (FieldWatch& w : watch_) w.Take(*w.record);
  } else if (!refreshed_.empty()) {
    for (FieldWatch& w : watch_)
      if (std::find(refreshed_.begin(), refreshed_.end(), w.record) != refreshed_.end())
        w.Take(*w.record);
  }
  // Boxes added one by one make a lopsided tree, and every ray cast pays for it: once many
  // have joined (a track being built), the tree is built again from the top. Bullet later
  // moves resting boxes one by one into its tree of fixed things: that one is rebuilt too
  // once it has grown by as many.
  auto& dbvt = static_cast<btDbvtBroadphase&>(*broadphase_);
  if (staticsJoined_ >= kRebuildAfter) {
    dbvt.optimize();
    staticsJoined_ = 0;
  }
  if (dbvt.m_sets[1].m_leaves >= fixedLeaves_ + kRebuildAfter) {
    dbvt.m_sets[1].optimizeTopDown();
    fixedLeaves_ = dbvt.m_sets[1].m_leaves;
  } else if (dbvt.m_sets[1].m_leaves < fixedLeaves_) {
    fixedLeaves_ = dbvt.m_sets[1].m_leaves;
  }
}

void PhysicsWorld::SyncFields() {
  // Nothing has moved since the last sync, so no collider's chain of parents has changed: only
  // fields game code writes directly can differ from what the world built. Every transform that
  // carries a collider raises the pose epoch when it moves, and the last sync left each
  // collider's stamp equal to its transform's, so no stamp needs reading either.
  for (const FieldWatch& w : watch_)
    if (w.Changed()) RefreshCollider(*w.record);
}

void PhysicsWorld::Resolve(ColliderRecord& c) {
  // Walks up from the collider's own object, and the nearest registered body wins. With none,
  // target stays null and the collider stands alone.
  BodyRecord* target = nullptr;
  for (Transform* t = &c.collider->transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    if (rb && rb->record_) {
      target = rb->record_;
      break;
    }
  }
  c.needsResolve = false;
  if (target != c.body) Attach(c, target);
}

void PhysicsWorld::Attach(ColliderRecord& c, BodyRecord* body) {
  // The old body's shape still contains this collider's shape, so the body leaves Bullet and waits
  // for a rebuild without it.
  if (BodyRecord* old = c.body) {
    RemoveBodyFromWorld(*old);
    std::erase(old->members, &c);
    std::erase(old->solids, &c);
    old->shapeDirty = true;
  }
  DropStatic(c);
  looseDirty_ = true;
  sweepDirty_ = true;
  c.body = body;
  c.childIndex = -1;
  c.chain = ~c.chain;  // read everything again
  if (body) {
    // Members stay sorted by serial, so the child order in the compound follows registration, not
    // the order of attachment.
    auto at = std::lower_bound(
        body->members.begin(), body->members.end(), &c,
        [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
    body->members.insert(at, &c);
    body->shapeDirty = true;
  }
}

void PhysicsWorld::WarnPose(ColliderRecord& c) {
  if (c.warnedPose) return;
  c.warnedPose = true;
  Debug::LogWarning(
      "BoxCollider on '" + c.collider->gameObject().name +
      "' has a position or rotation that is not a finite number; it stays where it was");
}

void PhysicsWorld::WarnSize(ColliderRecord& c) {
  Vector3 size = c.collider->shapeSize();
  // Warns once per unusable size: the same bad value stays quiet until another has been reported.
  if (IsUsableSize(size) || Same(size, c.warnedSize)) return;
  c.warnedSize = size;
  Debug::LogWarning("BoxCollider on '" + c.collider->gameObject().name + "' has size " +
                    Describe(size) + "; using " + Describe(UsableSize(size)));
}

void PhysicsWorld::RefreshCollider(ColliderRecord& c) {
  refreshed_.push_back(&c);
  Collider& col = *c.collider;
  Transform& t = col.transform();
  int layer = col.gameObject().layer;
  if (layer != c.layer) {
    c.layer = layer;
    // Bullet only asks the filter about new pairs: take the object out and in again.
    if (c.body && !c.trigger) c.body->shapeDirty = true;
    if (c.object) {
      world_->removeCollisionObject(c.object.get());
      world_->addCollisionObject(c.object.get());
    }
  }
  Vector3 center = col.shapeCenter(), size = col.shapeSize();
  bool trigger = col.isTrigger;
  const Transform* stop = c.body ? &c.body->rb->transform() : nullptr;
  uint64_t chain = ChainSignature(&t, stop);
  if (chain == c.chain && trigger == c.trigger && Same(center, c.center) && Same(size, c.size))
    return;
  if (chain != c.chain) {
    // Moved, or maybe moved to another parent: check which body it belongs to.
    BodyRecord* before = c.body;
    Resolve(c);
    if (c.body != before) {
      stop = c.body ? &c.body->rb->transform() : nullptr;
      chain = ChainSignature(&t, stop);
    }
  }
  bool wasSolid = !c.trigger;
  looseDirty_ = true;  // parts of bodies keep their pose relative to the body there
  c.chain = chain;
  if (trigger != c.trigger) sweepDirty_ = true;
  c.trigger = trigger;
  c.center = center;
  c.size = size;
  WarnSize(c);
  Obb box = WorldBox(t, center, size);
  if (!box.center.isFinite() || !Finite(t.rotation())) {
    // Left where it was; the world never takes in a pose that is not a number.
    WarnPose(c);
    return;
  }
  c.half = box.half;
  c.boxKept = false;
  if (c.body) {
    Transform& bt = c.body->rb->transform();
    Quaternion inv = Quaternion::Inverse(bt.rotation());
    c.localPosition = inv * (box.center - bt.position());
    c.localRotation = (inv * t.rotation()).normalized();
  } else {
    c.box = box;  // a static box stays where it is until it is moved
    c.aabb = box.aabb();
    staticsMoved_ = true;
  }
  if (trigger) {
    DropStatic(c);
    if (c.body && wasSolid) c.body->shapeDirty = true;
    return;
  }
  if (!c.shape || !Same(Vec(c.shape->getHalfExtentsWithMargin()), box.half)) {
    if (c.body) {
      RemoveBodyFromWorld(*c.body);  // its shape is about to change under it
    } else {
      DropStatic(c);
    }
    c.shape = MakeBox(box.half, &c);
  }
  if (c.body) {
    c.body->shapeDirty = true;
  } else {
    BuildStatic(c);
  }
}

void PhysicsWorld::BuildStatic(ColliderRecord& c) {
  Transform& t = c.collider->transform();
  Obb box = WorldBox(t, c.center, c.size);
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex(kStaticObject);
    c.object->setUserPointer(&c);
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    c.object->setFriction(kFriction);
    c.object->setCollisionShape(c.shape.get());
    // Bullet's pose sits at the centre of the box, which differs from the transform's position
    // when the collider has a centre offset.
    c.object->setWorldTransform(btTransform(Bt(t.rotation()), Bt(box.center)));
    world_->addCollisionObject(c.object.get());
    // Asleep, the object is passed over when Bullet updates bounds in a step.
    c.object->setActivationState(ISLAND_SLEEPING);
    ++staticsJoined_;
    return;
  }
  c.object->setWorldTransform(btTransform(Bt(t.rotation()), Bt(box.center)));
  world_->updateSingleAabb(c.object.get());
}

void PhysicsWorld::DropStatic(ColliderRecord& c) {
  if (!c.object) return;
  // Without its object the collider can no longer be found through the broadphase, so the loose
  // list has to be built again.
  looseDirty_ = true;
  world_->removeCollisionObject(c.object.get());
  c.object.reset();
}

void PhysicsWorld::RefreshFilters() {
  // Removing an object drops its cached pairs, and adding it again makes Bullet ask the filter
  // about each new pair under the current rules.
  filterVersion_ = settings_.filterVersion();
  for (auto& b : bodies_)
    if (b->inWorld) {
      RemoveBodyFromWorld(*b);
      AddBodyToWorld(*b);
    }
  for (auto& c : colliders_)
    if (c->object) {
      world_->removeCollisionObject(c->object.get());
      world_->addCollisionObject(c->object.get());
    }
}

void PhysicsWorld::RebuildBody(BodyRecord& b) {
  // Builds the solid list, the centre of mass, the shape, the mass and the pose in that order,
  // since each needs the ones before it. The body is out of the world throughout and goes back in
  // at the end.
  RemoveBodyFromWorld(b);
  Rigidbody& rb = *b.rb;
  b.solids.clear();
  b.layers = 0;
  for (ColliderRecord* m : b.members)
    if (!m->trigger && m->shape) {
      m->childIndex = static_cast<int>(b.solids.size());
      b.solids.push_back(m);
      b.layers |= 1u << (m->layer & 31);
    }
  // A body whose parts all turned into triggers keeps the mass properties it had, so a
  // smashed car still spins about its old centre.
  if (!b.solids.empty()) {
    // Averages the part centres weighted by volume: volume 1 at x = 0 and volume 3 at x = 4 give x
    // = 12 / 4 = 3.
    Vector3 sum;
    float volume = 0;
    for (ColliderRecord* s : b.solids) {
      Vector3 h = Vec(s->shape->getHalfExtentsWithMargin());
      float v = 8 * h.x * h.y * h.z;
      sum += s->localPosition * v;
      volume += v;
    }
    b.shapeCenter = sum / volume;
  }
  if (!rb.customCenterOfMass_) rb.centerOfMass_ = b.shapeCenter;
  Vector3 com = rb.centerOfMass_;
  btCollisionShape* shape = nullptr;
  // A lone box centred on the centre of mass and not rotated can serve as the body's shape itself,
  // without a compound. The rotation test takes the absolute value because q and -q are the same
  // rotation.
  bool plainBox = b.solids.size() == 1 &&
                  (b.solids[0]->localPosition - com).sqrMagnitude() < 1e-12f &&
                  std::fabs(b.solids[0]->localRotation.w) > 1.0f - 1e-7f;
  if (plainBox) {
    b.compound.reset();
    shape = b.solids[0]->shape.get();
  } else {
    b.compound =
        std::make_unique<btCompoundShape>(b.solids.size() > 1, static_cast<int>(b.solids.size()));
    // Bullet's body origin is the centre of mass, so the children are placed relative to it, not
    // to the transform.
    for (ColliderRecord* s : b.solids)
      b.compound->addChildShape(btTransform(Bt(s->localRotation), Bt(s->localPosition - com)),
                                s->shape.get());
    shape = b.compound.get();
  }
  if (!b.body) {
    // The mass and inertia of 1 only serve construction; UpdateMassProps sets the real values
    // below.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, btVector3(1, 1, 1));
    info.m_friction = kFriction;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    // The engine's bodies have no gyroscopic term; it would also leak into frozen axes.
    b.body->setFlags(0);
  } else {
    // An existing Bullet body is kept and only gets the new shape, so its velocities survive the
    // rebuild.
    b.body->setCollisionShape(shape);
  }
  UpdateMassProps(b);
  Transform& t = rb.transform();
  Quaternion rot = t.rotation();
  Vector3 at = t.position();
  if (at.isFinite() && Finite(rot)) {
    btTransform pose(Bt(rot), Bt(at + rot * com));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
  } else {
    rb.WarnOnce(8, "Rigidbody on '" + rb.gameObject().name +
                       "': ignored a pose that is not a finite number");
    // Falls back on the pose Bullet still holds, converted from the centre of mass to the object's
    // position.
    rot = Quat(b.body->getWorldTransform().getRotation());
    at = Vec(b.body->getWorldTransform().getOrigin()) - rot * com;
  }
  // Records the pose as seen, so PrepareBody does not take it for a move made by the game.
  b.chain = ChainSignature(&t, nullptr);
  b.scale = t.lossyScale();
  b.objectPosition = at;
  b.objectRotation = rot;
  b.shapeDirty = false;
  AddBodyToWorld(b);
}

void PhysicsWorld::UpdateMassProps(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  // An inertia set by the game is left alone. Without solid parts the automatic value is only
  // worked out the first time, so later losses keep the old one.
  if (!rb.customInertia_ && (!b.solids.empty() || !b.massKnown)) {
    Vector3 inertia{1, 1, 1};
    float volume = 0;
    for (ColliderRecord* s : b.solids) {
      Vector3 h = Vec(s->shape->getHalfExtentsWithMargin());
      volume += 8 * h.x * h.y * h.z;
    }
    if (volume > 0) {
      // Each box gets its share of the mass by volume; rotated, then moved to the centre of mass.
      float m[3][3] = {};
      for (ColliderRecord* s : b.solids) {
        Vector3 h = Vec(s->shape->getHalfExtentsWithMargin());
        float mi = rb.mass_ * (8 * h.x * h.y * h.z) / volume;
        // Inertia of a solid box about its own axes, from half extents: mass 3 with half extents
        // (1, 2, 3) gives 3 / 3 * (4 + 9) = 13 about x.
        Vector3 d3{mi / 3 * (h.y * h.y + h.z * h.z), mi / 3 * (h.x * h.x + h.z * h.z),
                   mi / 3 * (h.x * h.x + h.y * h.y)};
        Vector3 axes[3] = {s->localRotation * Vector3::right(), s->localRotation * Vector3::up(),
                           s->localRotation * Vector3::forward()};
        Vector3 d = s->localPosition - b.shapeCenter;
        for (int j = 0; j < 3; ++j)
          for (int k = 0; k < 3; ++k) {
            float v = 0;
            // Turns the box's own inertia into the body's axes.
            for (int a = 0; a < 3; ++a) v += axes[a][j] * axes[a][k] * d3[a];
            // The parallel axis theorem: a part at distance d from the centre adds its mass times
            // d squared about axes at right angles to the offset.
            v += mi * ((j == k ? d.sqrMagnitude() : 0.0f) - d[j] * d[k]);
            m[j][k] += v;
          }
      }
      // Only the diagonal is kept. The lower limit matters because Bullet takes an inertia of 0 as
      // an axis that cannot turn.
      inertia = {std::max(m[0][0], 1e-7f), std::max(m[1][1], 1e-7f), std::max(m[2][2], 1e-7f)};
    }
    rb.inertiaTensor_ = inertia;
    b.massKnown = true;
  }
  btRigidBody& body = *b.body;
  b.kinematic = rb.isKinematic;
  if (b.kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // To Bullet a mass of 0 means a body that contacts cannot push.
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(rb.mass_, Bt(rb.inertiaTensor_));
  }
  body.updateInertiaTensor();
}

void PhysicsWorld::AddBodyToWorld(BodyRecord& b) {
  if (b.inWorld || !b.body) return;
  world_->addRigidBody(b.body.get());
  b.body->setGravity(btVector3(0, 0, 0));
  // Bodies never fall asleep, so Bullet handles each of them in every step.
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
}

void PhysicsWorld::RemoveBodyFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  world_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

// ---- the step ----

void PhysicsWorld::PrepareBody(BodyRecord& b, float dt) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (rb.isKinematic != b.kinematic) {
    RemoveBodyFromWorld(b);
    UpdateMassProps(b);
    AddBodyToWorld(b);
  }
  Transform& t = *b.transform;
  Vector3 com = rb.centerOfMass_;
  b.stepCenter = com;
  b.stepMaxAngular = rb.maxAngularVelocity;
  bool moved = ChainSignature(&t, nullptr) != b.chain;
  bool requested = rb.hasMovePosition_ || rb.hasMoveRotation_;
  btTransform pose = body.getWorldTransform();
  if (moved || requested) {
    Vector3 pos = rb.hasMovePosition_ ? rb.movePosition_ : t.position();
    Quaternion rot = rb.hasMoveRotation_ ? rb.moveRotation_ : t.rotation();
    if (pos.isFinite() && Finite(rot)) {
      // A body steered by MoveRotation mostly asks for the rotation it asked for last step:
      // the basis and the centre's offset worked out for it then are used again.
      if (!b.placedKnown || std::memcmp(&rot, &b.placedRotation, sizeof rot) != 0 ||
          std::memcmp(&com, &b.placedCenter, sizeof com) != 0) {
        b.placedKnown = true;
        b.placedRotation = rot;
        b.placedCenter = com;
        b.placedBasis = btMatrix3x3(Bt(rot));
        b.placedOffset = rot * com;
      }
      pose = btTransform(b.placedBasis, Bt(pos + b.placedOffset));
    } else {
      rb.WarnOnce(8, "Rigidbody on '" + rb.gameObject().name +
                         "': ignored a pose that is not a finite number");
    }
  }
  b.kinematicMove = false;
  if (b.kinematic) {
    // Bullet gives a kinematic body the velocity that carries it from the last pose to this
    // one, so what it meets is pushed; a pose set on the transform is a jump, not a move.
    btTransform from = moved && !requested ? pose : body.getWorldTransform();
    body.setInterpolationWorldTransform(from);
    body.setWorldTransform(pose);
    if (requested) {
      b.kinematicMove = true;
      Quaternion rot = Quat(pose.getRotation());
      b.movePosition = Vec(pose.getOrigin()) - rot * com;
      b.moveRotation = rot;
    }
  } else if (moved || requested) {
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
  }
  rb.hasMovePosition_ = rb.hasMoveRotation_ = false;

  unsigned k = rb.constraints;
  b.linearFactor = FactorsOf(k, FreezePositionX, FreezePositionY, FreezePositionZ);
  b.angularFactor = FactorsOf(k, FreezeRotationX, FreezeRotationY, FreezeRotationZ);
  body.setLinearFactor(Bt(b.linearFactor));
  body.setAngularFactor(Bt(b.angularFactor));
  b.hold = Vec(body.getWorldTransform().getOrigin());

  if (b.kinematic) {
    rb.linearAcceleration_ = rb.deltaV_ = rb.angularAcceleration_ = rb.deltaW_ = Vector3::zero();
    return;
  }
  Vector3 v = rb.velocity_ + rb.deltaV_ + rb.linearAcceleration_ * dt;
  if (rb.useGravity) v += settings_.gravity * dt;
  Vector3 w = rb.angularVelocity_ + rb.deltaW_ + rb.angularAcceleration_ * dt;
  rb.linearAcceleration_ = rb.deltaV_ = rb.angularAcceleration_ = rb.deltaW_ = Vector3::zero();
  // A negative drag would push: it counts as none.
  v *= std::max(0.0f, 1.0f - std::max(0.0f, rb.drag) * dt);
  w *= std::max(0.0f, 1.0f - std::max(0.0f, rb.angularDrag) * dt);
  float maxW = std::max(0.0f, rb.maxAngularVelocity);
  if (w.sqrMagnitude() > maxW * maxW) w = w.normalized() * maxW;
  v = Vector3::Scale(v, b.linearFactor);
  w = Vector3::Scale(w, b.angularFactor);
  if (!v.isFinite() || !w.isFinite()) {
    rb.WarnOnce(16, "Rigidbody on '" + rb.gameObject().name +
                        "': velocity is not a finite number; stopping it");
    v = w = Vector3::zero();
  }
  body.setLinearVelocity(Bt(v));
  body.setAngularVelocity(Bt(w));
  b.velocityIn = v;
  b.angularIn = w;
}

void PhysicsWorld::FinishBody(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  Transform& t = *b.transform;
  Vector3 com = b.stepCenter;
  if (b.kinematic) {
    rb.velocity_ = Vec(body.getLinearVelocity());
    rb.angularVelocity_ = Vec(body.getAngularVelocity());
    b.velocityIn = rb.velocity_;
    b.angularIn = rb.angularVelocity_;
    if (b.kinematicMove) t.SetPositionAndRotation(b.movePosition, b.moveRotation);
    b.objectPosition = t.position();
    b.objectRotation = t.rotation();
    b.chain = ChainSignature(&t, nullptr);
    MarkPartsSeen(b, b.kinematicMove);
    return;
  }
  const btTransform& pose = body.getWorldTransform();
  Vector3 pos = Vec(pose.getOrigin());
  if (!b.basisKnown || std::memcmp(&pose.getBasis(), &b.basis, sizeof b.basis) != 0) {
    b.basis = pose.getBasis();
    b.basisRotation = Quat(pose.getRotation());
    b.basisKnown = true;
  }
  Quaternion rot = b.basisRotation;
  Vector3 v = Vec(body.getLinearVelocity()), w = Vec(body.getAngularVelocity());
  bool fix = false;
  // Frozen axes hold exactly, whatever the solver's position correction did.
  for (int i = 0; i < 3; ++i)
    if (b.linearFactor[i] == 0 && pos[i] != b.hold[i]) {
      pos[i] = b.hold[i];
      fix = true;
    }
  Vector3 vf = Vector3::Scale(v, b.linearFactor), wf = Vector3::Scale(w, b.angularFactor);
  float maxW = std::max(0.0f, b.stepMaxAngular);
  if (wf.sqrMagnitude() > maxW * maxW) wf = wf.normalized() * maxW;
  if (!Same(vf, v) || !Same(wf, w)) fix = true;
  if (!pos.isFinite() || !Finite(rot) || !vf.isFinite() || !wf.isFinite()) {
    rb.WarnOnce(32, "Rigidbody on '" + rb.gameObject().name +
                        "': the step gave a pose that is not a finite number; "
                        "keeping the last one");
    pos = b.hold;
    rot = t.rotation();
    vf = wf = Vector3::zero();
    fix = true;
  }
  if (fix) {
    body.setWorldTransform(btTransform(Bt(rot), Bt(pos)));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setLinearVelocity(Bt(vf));
    body.setAngularVelocity(Bt(wf));
  }
  rb.velocity_ = vf;
  rb.angularVelocity_ = wf;
  b.objectPosition = pos - rot * com;
  b.objectRotation = rot;
  t.SetPositionAndRotation(b.objectPosition, rot);
  b.chain = ChainSignature(&t, nullptr);
  MarkPartsSeen(b, true);
}

void PhysicsWorld::MarkPartsSeen(BodyRecord& b, bool justMoved) {
  // The step moved the body and its parts with it: their poses relative to it are unchanged.
  // Moving the body's transform gave each transform below it that carries a collider the
  // body's new stamp, so the parts' own transforms need no reading then.
  b.stamp = b.rb->transform().poseStamp();
  for (ColliderRecord* m : b.members) {
    assert(!justMoved || m->transform->poseStamp() == b.stamp);
    m->stamp = justMoved ? b.stamp : m->transform->poseStamp();
  }
}

void PhysicsWorld::Step(float dt) {
  if (dt <= 0) return;
  gStepping = &settings_;
  Sync();
  for (auto& b : bodies_)
    if (b->inWorld) PrepareBody(*b, dt);
  world_->stepSimulation(dt, 0, dt);
  for (auto& b : bodies_)
    if (b->inWorld) FinishBody(*b);
  // Synchronised at the start of the step; since then only bodies moved, and queries test
  // their parts where they stand.
  syncedEpoch_ = Transform::poseEpoch();
  ++steps_;
  currentPairs_.clear();
  GatherContacts(currentPairs_);
  GatherTriggers(currentPairs_);
  Dispatch(currentPairs_);
}

}  // namespace engine
