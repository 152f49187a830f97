// After each step: which colliders touch or overlap, and the callbacks that follow.
#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "platform/physics_convert.h"
#include "platform/physics_records.h"
#include "platform/physics_world.h"
#include "platform/physics_z_order.h"

namespace engine {

using namespace physics_detail;

namespace {

// Points up to this far apart count as a new contact, as contact offsets do.
constexpr float kContactOffset = 0.01f;
// Two colliders already touching stay in contact until they are this far apart: more than
// bodies pressed together drift apart in a step, less than a car opens when it leaves.
constexpr float kContactBreak = 0.1f;

enum class Phase { Enter, Stay, Exit };

struct ContactEvent {
  Phase phase;
  bool trigger;
  Ref<Collider> a, b;
  int first, count;
};

bool Before(const PairRec& x, const PairRec& y) {
  return x.a != y.a ? x.a < y.a : x.b < y.b;
}

bool SameBits(const Quaternion& a, const Quaternion& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

Rigidbody* BodyOf(const Collider& c) {
  return c.attachedRigidbody();
}

// The behaviours a collider's callbacks reach: those on its object, then those on its
// body's object when that is another one. The physics components themselves never listen
// (a game class built on them still does).
void CollectReceivers(Collider& c, std::vector<Ref<Behaviour>>& out) {
  out.clear();
  auto collect = [&out](GameObject& go) {
    for (auto& comp : go.components()) {
      auto* b = dynamic_cast<Behaviour*>(comp.get());
      if (!b) continue;
      const std::type_info& type = typeid(*b);
      if (type != typeid(BoxCollider) && type != typeid(Rigidbody)) out.emplace_back(b);
    }
  };
  collect(c.gameObject());
  if (Rigidbody* rb = BodyOf(c); rb && &rb->gameObject() != &c.gameObject())
    collect(rb->gameObject());
}

}  // namespace

ColliderRecord* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kStaticObject) return static_cast<ColliderRecord*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  if (b->solids.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size()))
    return b->solids[childIndex];
  return b->solids[0];
}

const std::vector<Ref<Behaviour>>& PhysicsWorld::ReceiversOf(Collider& c) {
  if (ColliderRecord* r = c.record_) {
    auto key = [](const GameObject& go) {
      auto& list = go.components();
      return (static_cast<uint64_t>(list.size()) << 40) ^
             (list.empty() ? 0 : list.back()->instanceId());
    };
    Rigidbody* rb = r->body ? r->body->rb : nullptr;
    uint64_t k0 = key(c.gameObject());
    uint64_t k1 = rb ? key(rb->gameObject()) : 0;
    uint64_t k2 = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(rb));
    if (r->receiversKey[0] != k0 || r->receiversKey[1] != k1 || r->receiversKey[2] != k2) {
      CollectReceivers(c, r->receivers);
      r->receiversKey[0] = k0;
      r->receiversKey[1] = k1;
      r->receiversKey[2] = k2;
    }
    return r->receivers;
  }
  CollectReceivers(c, spareReceivers_);
  return spareReceivers_;
}

void PhysicsWorld::GatherContacts(std::vector<PairRec>& out) {
  // Points up to the break distance are read; only pairs already touching use the far ones.
  std::vector<ContactRec>& found = foundContacts_;
  found.clear();
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kContactBreak) continue;
      ColliderRecord* c0 = ColliderOf(o0, p.m_index0);
      ColliderRecord* c1 = ColliderOf(o1, p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      ContactRec rec;
      rec.point = (Vec(p.getPositionWorldOnA()) + Vec(p.getPositionWorldOnB())) * 0.5f;
      // Bullet's normal points from the second object towards the first.
      Vector3 n0 = Vec(p.m_normalWorldOnB);
      rec.separation = p.getDistance();
      rec.impulse = p.getAppliedImpulse();
      if (c0->serial < c1->serial) {
        rec.a = c0->serial, rec.b = c1->serial, rec.ca = c0->collider, rec.cb = c1->collider;
        rec.normal = n0;
      } else {
        rec.a = c1->serial, rec.b = c0->serial, rec.ca = c1->collider, rec.cb = c0->collider;
        rec.normal = -n0;
      }
      found.push_back(rec);
    }
  }
  // By pair, keeping Bullet's order of the points within a pair.
  for (size_t i = 0; i < found.size(); ++i) found[i].order = static_cast<int>(i);
  std::sort(found.begin(), found.end(), [](const ContactRec& x, const ContactRec& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.order < y.order;
  });
  auto wasTouching = [this](uint64_t a, uint64_t b) {
    PairRec key;
    key.a = a;
    key.b = b;
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, Before);
    return it != pairs_.end() && it->a == a && it->b == b && !it->trigger;
  };
  contacts_.clear();
  for (size_t i = 0; i < found.size();) {
    size_t j = i;
    bool near = false;
    while (j < found.size() && found[j].a == found[i].a && found[j].b == found[i].b) {
      near = near || found[j].separation <= kContactOffset;
      ++j;
    }
    bool touching = wasTouching(found[i].a, found[i].b);
    if (near || touching) {
      PairRec pair;
      pair.a = found[i].a;
      pair.b = found[i].b;
      pair.ca = found[i].ca;
      pair.cb = found[i].cb;
      pair.first = static_cast<int>(contacts_.size());
      for (size_t k = i; k < j; ++k)
        if (touching || found[k].separation <= kContactOffset) contacts_.push_back(found[k]);
      pair.count = static_cast<int>(contacts_.size()) - pair.first;
      out.push_back(pair);
    }
    i = j;
  }
  HoldSeparatingPairs(out);
}

// Bullet reads its points before the step moves the bodies, and drops them once a body has
// slid a little along the other: two bodies pressed together and sliding can show no point
// for a step while they still touch. A pair that touched keeps touching until its boxes are
// more than the break distance apart, so one bump stays one contact.
void PhysicsWorld::HoldSeparatingPairs(std::vector<PairRec>& out) {
  size_t gathered = out.size();
  std::sort(out.begin(), out.end(), Before);
  bool boxesReady = false;
  for (const PairRec& was : pairs_) {
    if (was.trigger) continue;
    if (std::binary_search(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(gathered), was,
                           Before))
      continue;
    ColliderRecord* ra = was.ca ? was.ca->record_ : nullptr;
    ColliderRecord* rb = was.cb ? was.cb->record_ : nullptr;
    if (!ra || !rb || ra->trigger || rb->trigger) continue;
    auto inWorld = [](const ColliderRecord& r) {
      return r.body ? r.body->inWorld : r.object != nullptr;
    };
    if (!inWorld(*ra) || !inWorld(*rb) || (ra->body && ra->body == rb->body)) continue;
    if (!settings_.LayersCollide(ra->layer, rb->layer) ||
        settings_.PairIgnored(ra->collider->instanceId(), rb->collider->instanceId()))
      continue;
    if (!boxesReady) {
      UpdateBoxes();
      boxesReady = true;
    }
    Vector3 axis;  // from a towards b
    float gap = ObbGap(ra->box, rb->box, &axis);
    if (gap > kContactBreak) continue;
    ContactRec rec;
    rec.a = was.a;
    rec.b = was.b;
    rec.ca = was.ca;
    rec.cb = was.cb;
    Vector3 onB = rb->box.ClosestPoint(ra->box.center);
    Vector3 onA = ra->box.ClosestPoint(onB);
    rec.point = (onA + onB) * 0.5f;
    rec.normal = -axis;
    rec.separation = gap;
    PairRec pair = was;
    pair.first = static_cast<int>(contacts_.size());
    pair.count = 1;
    contacts_.push_back(rec);
    out.push_back(pair);
  }
}

void PhysicsWorld::UpdateBoxes() {
  // Static colliders keep the box they got when they last moved; body parts follow their body.
  for (auto& b : bodies_) {
    Vector3 p = b->objectPosition;
    Quaternion q = b->objectRotation;
    for (ColliderRecord* m : b->members) {
      // Compared where both rotations are kept, not through a copy just written.
      if (m->boxKept && SameBits(b->objectRotation, m->boxRotation)) {
        Vector3 center = p + m->boxOffset;
        m->box.center = center;
        m->aabb.center = center;
        continue;
      }
      m->boxOffset = q * m->localPosition;
      m->box = Obb::Make(p + m->boxOffset, q * m->localRotation, m->half);
      m->aabb = m->box.aabb();
      m->boxRotation = q;
      m->boxKept = true;
    }
  }
}

void PhysicsWorld::GatherTriggers(std::vector<PairRec>& out) {
  if (sweepDirty_) {
    // Only a pair with a body part counts, so a static collider joins only when a body part
    // of the other kind could meet it: a track's thousands of static barriers stay out while
    // its triggers wait for the cars.
    // Those already in the list they belong to keep their place in its order, so that only
    // the ones that joined it need sorting in.
    sweepDirty_ = false;
    staticsMoved_ = true;
    for (auto* list : {&bodyTriggers_, &bodySolids_, &staticTriggers_, &staticSolids_})
      if (!*list) *list = std::make_unique<ZOrder>();
    bool bodyTrigger = false, bodySolid = false;
    for (auto& c : colliders_) {
      c->listed = false;
      if (c->body) (c->trigger ? bodyTrigger : bodySolid) = true;
    }
    auto listOf = [&](const ColliderRecord& c) -> ZOrder* {
      if (c.body) return (c.trigger ? bodyTriggers_ : bodySolids_).get();
      if (c.trigger ? !bodySolid : !bodyTrigger) return nullptr;
      return (c.trigger ? staticTriggers_ : staticSolids_).get();
    };
    for (auto* list : {&bodyTriggers_, &bodySolids_, &staticTriggers_, &staticSolids_})
      (*list)->KeepOnly([&](ColliderRecord* c) {
        c->listed = listOf(*c) == list->get();
        return c->listed;
      });
    for (auto& c : colliders_)
      if (ZOrder* list = listOf(*c); list && !c->listed) list->Add(c.get());
  }
  if (bodyTriggers_->empty() && staticTriggers_->empty()) return;
  UpdateBoxes();
  bodyTriggers_->Sort();
  bodySolids_->Sort();
  if (staticsMoved_) {
    staticsMoved_ = false;
    staticTriggers_->Sort();
    staticSolids_->Sort();
  }
  auto meet = [&](ColliderRecord* t, ColliderRecord* s) { MeetTrigger(t, s, out); };
  bodyTriggers_->ForEachNearPair(*bodySolids_, meet);
  bodyTriggers_->ForEachNearPair(*staticSolids_, meet);
  bodySolids_->ForEachNearPair(
      *staticTriggers_, [&](ColliderRecord* s, ColliderRecord* t) { MeetTrigger(t, s, out); });
}

// A trigger meets a solid when one of them is on a body, and never its own body.
void PhysicsWorld::MeetTrigger(ColliderRecord* t, ColliderRecord* s, std::vector<PairRec>& out) {
  if (t->body && t->body == s->body) return;
  if (!t->aabb.Intersects(s->aabb)) return;
  if (!settings_.LayersCollide(t->layer, s->layer)) return;
  if (settings_.PairIgnored(t->collider->instanceId(), s->collider->instanceId())) return;
  if (!ObbOverlap(t->box, s->box)) return;
  PairRec pair;
  pair.trigger = true;
  bool tFirst = t->serial < s->serial;
  pair.a = tFirst ? t->serial : s->serial;
  pair.b = tFirst ? s->serial : t->serial;
  pair.ca = tFirst ? t->collider : s->collider;
  pair.cb = tFirst ? s->collider : t->collider;
  out.push_back(pair);
}

void PhysicsWorld::Dispatch(std::vector<PairRec>& current) {
  std::sort(current.begin(), current.end(), Before);
  std::vector<ContactEvent> events;
  auto add = [&events](Phase phase, const PairRec& p) {
    events.push_back(
        {phase, p.trigger, Ref<Collider>(p.ca), Ref<Collider>(p.cb), p.first, p.count});
  };
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < current.size()) {
    if (j == current.size() || (i < pairs_.size() && Before(pairs_[i], current[j]))) {
      add(Phase::Exit, pairs_[i++]);
    } else if (i == pairs_.size() || Before(current[j], pairs_[i])) {
      add(Phase::Enter, current[j++]);
    } else {
      if (pairs_[i].trigger == current[j].trigger) {
        add(Phase::Stay, current[j]);
      } else {
        add(Phase::Exit, pairs_[i]);
        add(Phase::Enter, current[j]);
      }
      ++i;
      ++j;
    }
  }
  pairs_.swap(current);  // the last step's list is cleared and filled again next step
  if (events.empty()) return;

  Collision& c = scratch_;
  auto fill = [this, &c](Collider& self, Collider& other, const ContactEvent& e, float sign) {
    c.collider = &other;
    c.rigidbody = BodyOf(other);
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.transform = &c.gameObject->transform();
    c.contacts.clear();
    c.impulse = Vector3::zero();
    if (e.phase != Phase::Exit)
      for (int k = e.first; k < e.first + e.count; ++k) {
        const ContactRec& p = contacts_[k];
        c.contacts.push_back({p.point, p.normal * sign, &self, &other, p.separation});
        c.impulse += p.normal * (sign * p.impulse);
      }
    Vector3 at = c.contacts.empty() ? self.transform().position() : c.contacts[0].point;
    auto velocityAt = [at](Rigidbody* rb) {
      if (!rb || !rb->record_ || !rb->record_->body)
        return rb ? rb->GetPointVelocity(at) : Vector3::zero();
      const BodyRecord& b = *rb->record_;
      Vector3 com = Vec(b.body->getWorldTransform().getOrigin());
      return b.velocityIn + Vector3::Cross(b.angularIn, at - com);
    };
    c.relativeVelocity = velocityAt(c.rigidbody) - velocityAt(BodyOf(self));
  };
  // Records of colliders that leave during the callbacks stay until the end (their
  // receiver lists are being walked); each list is walked by index as callbacks may add
  // components (the list itself is only gathered again between events).
  const ContactEvent* now = nullptr;
  auto deliver = [this, &now](Collider& self, auto&& call) {
    const std::vector<Ref<Behaviour>>& list = ReceiversOf(self);
    for (size_t k = 0; k < list.size(); ++k) {
      // Either collider may have been destroyed outright by an earlier callback.
      if (!now->a.get() || !now->b.get()) return;
      if (Behaviour* b = list[k].get(); b && b->isActiveAndEnabled()) call(*b);
    }
  };
  dispatching_ = true;
  for (const ContactEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    now = &e;
    bool heardA = !ReceiversOf(*a).empty(), heardB = !ReceiversOf(*b).empty();
    if (e.trigger) {
      auto send = [&e, &deliver](Collider& self, Collider& other) {
        deliver(self, [&](Behaviour& r) {
          if (e.phase == Phase::Enter)
            r.OnTriggerEnter(other);
          else if (e.phase == Phase::Stay)
            r.OnTriggerStay(other);
          else
            r.OnTriggerExit(other);
        });
      };
      if (heardA) send(*a, *b);
      if (heardB && e.a.get() && e.b.get()) send(*b, *a);
      continue;
    }
    auto send = [&e, &deliver, &c](Collider& self) {
      deliver(self, [&](Behaviour& r) {
        if (e.phase == Phase::Enter)
          r.OnCollisionEnter(c);
        else if (e.phase == Phase::Stay)
          r.OnCollisionStay(c);
        else
          r.OnCollisionExit(c);
      });
    };
    if (heardA) {
      fill(*a, *b, e, 1.0f);
      send(*a);
    }
    if (heardB && e.a.get() && e.b.get()) {
      fill(*b, *a, e, -1.0f);
      send(*b);
    }
  }
  dispatching_ = false;
  retired_.clear();
}

}  // namespace engine
