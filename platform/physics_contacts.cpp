// After each step: which colliders touch or overlap, and the callbacks that follow.
#include <algorithm>

#include "platform/physics_convert.h"
#include "platform/physics_world.h"

namespace engine {

using namespace physics_detail;

namespace {

// Points up to this far apart still count as touching, as contact offsets do.
constexpr float kContactOffset = 0.01f;

enum class Phase { Enter, Stay, Exit };

struct ContactEvent {
  Phase phase;
  bool trigger;
  Ref<Collider> a, b;
  int first, count;
};

bool Before(const PairRec& x, const PairRec& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }

Rigidbody* BodyOf(const Collider& c) { return c.attachedRigidbody(); }

// The behaviours a collider's callbacks reach: those on its object, then those on its
// body's object when that is another one.
std::vector<Ref<Behaviour>> Receivers(Collider& c) {
  std::vector<Ref<Behaviour>> out;
  auto collect = [&out](GameObject& go) {
    for (auto& comp : go.components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
  };
  collect(c.gameObject());
  if (Rigidbody* rb = BodyOf(c); rb && &rb->gameObject() != &c.gameObject()) collect(rb->gameObject());
  return out;
}

template <class F>
void Deliver(Collider& c, F&& call) {
  for (auto& r : Receivers(c))
    if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) call(*b);
}

}  // namespace

ColliderRecord* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kStaticObject) return static_cast<ColliderRecord*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  if (b->solids.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
  return b->solids[0];
}

void PhysicsWorld::GatherContacts(std::vector<PairRec>& out) {
  contacts_.clear();
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kContactOffset) continue;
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
      contacts_.push_back(rec);
    }
  }
  std::stable_sort(contacts_.begin(), contacts_.end(), [](const ContactRec& x, const ContactRec& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  for (size_t i = 0; i < contacts_.size();) {
    size_t j = i;
    while (j < contacts_.size() && contacts_[j].a == contacts_[i].a && contacts_[j].b == contacts_[i].b) ++j;
    PairRec pair;
    pair.a = contacts_[i].a;
    pair.b = contacts_[i].b;
    pair.ca = contacts_[i].ca;
    pair.cb = contacts_[i].cb;
    pair.first = static_cast<int>(i);
    pair.count = static_cast<int>(j - i);
    out.push_back(pair);
    i = j;
  }
}

void PhysicsWorld::GatherTriggers(std::vector<PairRec>& out) {
  bool anyTrigger = false;
  for (auto& c : colliders_) {
    c->box = WorldBox(c->collider->transform(), c->collider->shapeCenter(), c->collider->shapeSize());
    c->aabb = c->box.aabb();
    anyTrigger = anyTrigger || c->trigger;
  }
  if (!anyTrigger) return;
  for (auto& t : colliders_) {
    if (!t->trigger) continue;
    for (auto& s : colliders_) {
      if (s->trigger) continue;
      // A trigger meets a solid when one of them is on a body, and never its own body.
      if (!t->body && !s->body) continue;
      if (t->body && t->body == s->body) continue;
      if (!t->aabb.Intersects(s->aabb)) continue;
      if (!settings_.LayersCollide(t->layer, s->layer)) continue;
      if (settings_.PairIgnored(t->collider->instanceId(), s->collider->instanceId())) continue;
      if (!ObbOverlap(t->box, s->box)) continue;
      PairRec pair;
      pair.trigger = true;
      bool tFirst = t->serial < s->serial;
      pair.a = tFirst ? t->serial : s->serial;
      pair.b = tFirst ? s->serial : t->serial;
      pair.ca = tFirst ? t->collider : s->collider;
      pair.cb = tFirst ? s->collider : t->collider;
      out.push_back(pair);
    }
  }
}

void PhysicsWorld::Dispatch(std::vector<PairRec>& current) {
  std::sort(current.begin(), current.end(), Before);
  std::vector<ContactEvent> events;
  auto add = [&events](Phase phase, const PairRec& p) {
    events.push_back({phase, p.trigger, Ref<Collider>(p.ca), Ref<Collider>(p.cb), p.first, p.count});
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
  pairs_ = std::move(current);
  if (events.empty()) return;

  auto collision = [this](Collider& self, Collider& other, const ContactEvent& e, float sign) {
    Collision c;
    c.collider = &other;
    c.rigidbody = BodyOf(other);
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.transform = &c.gameObject->transform();
    if (e.phase != Phase::Exit)
      for (int k = e.first; k < e.first + e.count; ++k) {
        const ContactRec& p = contacts_[k];
        c.contacts.push_back({p.point, p.normal * sign, &self, &other, p.separation});
        c.impulse += p.normal * (sign * p.impulse);
      }
    Vector3 at = c.contacts.empty() ? self.transform().position() : c.contacts[0].point;
    auto velocityAt = [at](Rigidbody* rb) {
      if (!rb || !rb->record_) return rb ? rb->GetPointVelocity(at) : Vector3::zero();
      const BodyRecord& b = *rb->record_;
      return b.velocityIn + Vector3::Cross(b.angularIn, at - rb->worldCenterOfMass());
    };
    c.relativeVelocity = velocityAt(c.rigidbody) - velocityAt(BodyOf(self));
    return c;
  };

  for (const ContactEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    if (e.trigger) {
      auto send = [&e](Collider& self, Collider& other) {
        Deliver(self, [&](Behaviour& r) {
          if (e.phase == Phase::Enter) r.OnTriggerEnter(other);
          else if (e.phase == Phase::Stay) r.OnTriggerStay(other);
          else r.OnTriggerExit(other);
        });
      };
      send(*a, *b);
      if (e.b.get() && e.a.get()) send(*b, *a);
      continue;
    }
    auto send = [&e](Collider& self, const Collision& c) {
      Deliver(self, [&](Behaviour& r) {
        if (e.phase == Phase::Enter) r.OnCollisionEnter(c);
        else if (e.phase == Phase::Stay) r.OnCollisionStay(c);
        else r.OnCollisionExit(c);
      });
    };
    Collision forA = collision(*a, *b, e, 1.0f);
    Collision forB = collision(*b, *a, e, -1.0f);
    send(*a, forA);
    if (e.b.get() && e.a.get()) send(*b, forB);
  }
}

}  // namespace engine
