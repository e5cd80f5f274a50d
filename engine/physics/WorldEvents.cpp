// The world's pair events: which shapes began, kept or stopped touching or overlapping in a
// step, and their delivery to the components that hear them.
#include "engine/physics/WorldImpl.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeBox.h"

namespace ish {

Rigidbody* PhysicsWorld::Impl::BodyOf(const Collider* c) {
  const ColliderBody* cb = c->body();
  if (cb && cb->owner) return cb->owner->rb;
  return cb && !cb->onBody ? nullptr : c->attachedRigidbody();
}

namespace {
// BodyOf, with a shape on a body keeping its body for the tree version (`tree`, the current one).
inline Rigidbody* BodyNow(const Collider* c, uint64_t tree) {
  const ColliderBody* cb = c->body();
  if (!cb) return c->attachedRigidbody();
  if (cb->owner) return cb->owner->rb;
  if (!cb->onBody) return nullptr;
  if (cb->ridesAt != tree) {
    cb->ridesOn = c->attachedRigidbody();
    cb->ridesAt = tree;
  }
  return cb->ridesOn;
}
}  // namespace

inline Vec3 PhysicsWorld::Impl::VelocityOf(const Collider* c, Vec3 point, uint64_t tree) const {
  Rigidbody* rb = BodyNow(c, tree);
  if (!rb || !rb->record()) return {};
  const BodyRecord& rec = *rb->record();
  // lastPos is where its object is: the step read or wrote it last, and nothing has moved it since.
  return rec.stepVelocity + Cross(rb->angularVelocity, point - rec.lastPos);
}

// Trigger overlaps and contacts both come from the pairs the step's collision pass made: a
// pair with a trigger on either side is an overlap, any other a contact.
// A shape's box is made once a step however many overlaps it is in, and a standalone one's (a
// still shape, or one riding on a body) once until the follow pass moves it.
[[gnu::always_inline]] inline ColliderBody* PhysicsWorld::Impl::ShapeBox(const btCollisionObject* o, int index, btVector3& lo, btVector3& hi) {
  // Most shapes met are standalone ones whose box is kept (the follow pass forgets it when it
  // moves one): found before the compound is looked at.
  if (o->getUserIndex() == kUserCollider) {
    ColliderBody* cb = static_cast<ColliderBody*>(o->getUserPointer());
    if (cb && cb->boxedAt != 0) {
      lo = cb->boxLo;
      hi = cb->boxHi;
      return cb;
    }
  }
  const btCollisionShape* s = o->getCollisionShape();
  const btCompoundShape* compound = s->isCompound() ? static_cast<const btCompoundShape*>(s) : nullptr;
  const bool child = compound && index >= 0 && index < compound->getNumChildShapes();
  ColliderBody* cb = nullptr;
  if (o->getUserIndex() == kUserCollider) {
    cb = static_cast<ColliderBody*>(o->getUserPointer());
  } else if (o->getUserIndex() == kUserBody) {
    auto* rec = static_cast<BodyRecord*>(o->getUserPointer());
    // A compound's children are in child order; a single shape is the body's own.
    const size_t k = child ? size_t(index) : 0;
    if ((child || !compound) && k < rec->children.size()) cb = rec->children[k];
  }
  if (cb && cb->boxedAt == steps_) {  // a body's shape, boxed earlier in this step
    lo = cb->boxLo;
    hi = cb->boxHi;
    return cb;
  }
  BoxNow(o, child ? index : -1, cb, lo, hi);
  return cb;
}

void PhysicsWorld::Impl::BoxNow(const btCollisionObject* o, int child, ColliderBody* cb, btVector3& lo, btVector3& hi) {
  const btCollisionShape* s = o->getCollisionShape();
  if (child >= 0) {
    const auto* compound = static_cast<const btCompoundShape*>(s);
    TightBox(*compound->getChildShape(child), o->getWorldTransform() * compound->getChildTransform(child), lo, hi);
  } else {
    TightBox(*s, o->getWorldTransform(), lo, hi);
  }
  if (cb) {
    cb->boxLo = lo;
    cb->boxHi = hi;
    cb->boxedAt = steps_;
  }
}

namespace {
// The hook of each kind of event, by Event::Kind.
constexpr uint32_t kHook[] = {Component::kHearsTriggerEnter, Component::kHearsTriggerStay, Component::kHearsTriggerExit,
                              Component::kHearsCollisionEnter, Component::kHearsCollisionExit};
bool SlotLess(const Object* a, const Object* b) { return a->slot() != b->slot() ? a->slot() < b->slot() : a < b; }
}  // namespace

bool PhysicsWorld::Impl::SlotOrder::operator()(const Collider* a, const Collider* b) const { return SlotLess(a, b); }
uint64_t PhysicsWorld::Impl::SlotsOf(const Collider* a, const Collider* b) {
  return uint64_t(a->slot()) << 32 | b->slot();
}
bool PhysicsWorld::Impl::SlotOrder::operator()(const Rigidbody* a, const Rigidbody* b) const { return SlotLess(a, b); }

inline uint32_t PhysicsWorld::Impl::HooksOf(const Collider* c, uint64_t tree) {
  const ColliderBody* cb = c->body();
  return cb && cb->hooksAt == tree ? cb->hooks : FindHooks(c, tree);
}

namespace {
// The entries of `list` have the slots of `slots`, in that order.
template <class T>
bool SameSlots(const std::vector<T>& list, const std::vector<uint64_t>& slots) {
  if (list.size() != slots.size()) return false;
  for (size_t k = 0; k < slots.size(); ++k)
    if (list[k].slots != slots[k]) return false;
  return true;
}
template <class T>
void KeepSlots(const std::vector<T>& list, std::vector<uint64_t>& slots) {
  slots.clear();
  for (const T& e : list) slots.push_back(e.slots);
}
// How many entries two lists sorted by slots begin with alike.
template <class T>
size_t SamePrefix(const std::vector<T>& a, const std::vector<T>& b) {
  const size_t n = std::min(a.size(), b.size());
  size_t k = 0;
  while (k < n && a[k].slots == b[k].slots) ++k;
  return k;
}
}  // namespace

template <class Emit>
void PhysicsWorld::Impl::TriggerEvents(const std::vector<Overlap>& now, const std::vector<Overlap>& before,
                                       Emit&& emit) {
  // Both lists are sorted: one walk of the old list alongside the new finds what stays. Most
  // steps keep every overlap of the last: the pairs both lists begin with stay, and the walks
  // start after them.
  uint32_t seq = 0;
  const size_t same = SamePrefix(now, before);
  for (size_t k = 0; k < same; ++k, seq += 2) emit(Event::TriggerStay, now[k].key, seq);
  auto was = before.begin() + same;
  for (auto p = now.begin() + same; p != now.end(); ++p) {
    while (was != before.end() && was->slots < p->slots) ++was;
    bool stays = was != before.end() && was->slots == p->slots;
    emit(stays ? Event::TriggerStay : Event::TriggerEnter, p->key, seq);
    seq += 2;
  }
  auto is = now.begin() + same;
  for (auto p = before.begin() + same; p != before.end(); ++p) {
    while (is != now.end() && is->slots < p->slots) ++is;
    if (is == now.end() || is->slots != p->slots) {
      emit(Event::TriggerExit, p->key, seq);
      seq += 2;
    }
  }
}

void PhysicsWorld::Impl::DetectPairs(std::vector<Event>& events) {
  std::vector<Overlap>& overlaps = overlapsNow_;
  overlaps.clear();
  points_.clear();
  runs_.clear();
  const uint64_t tree = owner_.engine().treeVersion();
  int n = dispatcher_.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) {
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& cp = m->getContactPoint(k);
        if (cp.getDistance() > 0.005f) continue;
        // A deep point of an overlap can outlive it in Bullet's manifold for a step or two after
        // the shapes parted: an overlap holds only while the shapes' own boxes still meet.
        btVector3 lo0, hi0, lo1, hi1;
        const ColliderBody* cb0 = ShapeBox(o0, cp.m_index0, lo0, hi0);
        const ColliderBody* cb1 = ShapeBox(o1, cp.m_index1, lo1, hi1);
        if (!TestAabbAgainstAabb2(lo0, hi0, lo1, hi1)) continue;
        // The shape boxed is the one the point belongs to.
        Collider* a = cb0 ? cb0->collider : Lookup(o0, cp.m_index0);
        Collider* b = cb1 ? cb1->collider : Lookup(o1, cp.m_index1);
        if (!a || !b || a == b) break;
        if (!a->isTrigger || (b->isTrigger && Before(b, a))) std::swap(a, b);  // the trigger first
        Rigidbody* mine = BodyNow(a, tree);
        Rigidbody* theirs = BodyNow(b, tree);
        if (!mine && !theirs) break;  // two static shapes never report each other
        if (mine && mine == theirs) break;
        overlaps.push_back({SlotsOf(a, b), {a, b}});
        break;
      }
      continue;
    }
    // Between two single shapes every point belongs to the same pair: one look-up, and the
    // points are read again only if the touch turns out to be new.
    auto single = [](const btCollisionObject* o) {
      return o->getUserIndex() != kUserBody || static_cast<const BodyRecord*>(o->getUserPointer())->children.size() <= 1;
    };
    if (single(o0) && single(o1)) {
      int k = 0;
      while (k < m->getNumContacts() && m->getContactPoint(k).getDistance() > kTouchDistance) ++k;
      if (k == m->getNumContacts()) continue;
      Collider* a = Lookup(o0, 0);
      Collider* b = Lookup(o1, 0);
      if (!a || !b || a == b) continue;
      bool swap = Before(b, a);
      Pair key = swap ? Pair{b, a} : Pair{a, b};
      runs_.push_back({SlotsOf(key.first, key.second), runs_.size(), key, V(m->getContactPoint(k).getPositionWorldOnB()), m,
                       swap, 0, 0});
      continue;
    }
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& cp = m->getContactPoint(k);
      if (cp.getDistance() > kTouchDistance) continue;
      Collider* a = Lookup(o0, cp.m_index0);
      Collider* b = Lookup(o1, cp.m_index1);
      if (!a || !b || a == b) continue;
      // Normal on B points from B to A; each side is told the normal pointing at itself.
      Vec3 nA = V(cp.m_normalWorldOnB);
      bool swap = Before(b, a);
      Pair key = swap ? Pair{b, a} : Pair{a, b};
      Vec3 at = V(cp.getPositionWorldOnB());
      Run* last = runs_.empty() ? nullptr : &runs_.back();
      if (!last || last->manifold || last->key != key || last->first + last->count != points_.size()) {
        runs_.push_back({SlotsOf(key.first, key.second), runs_.size(), key, at, nullptr, swap, points_.size(), 0});
      }
      ++runs_.back().count;
      points_.push_back({at, swap ? -nA : nA});
    }
  }
  // The manifolds keep their order from step to step: pairs found in the same order as in the
  // last step (none of whose overlaps has been forgotten since) sort to the last step's list.
  if (SameSlots(overlaps, overlapSlots_) && !overlapsForgotten_) {
    overlaps.assign(triggers_.begin(), triggers_.end());
  } else {
    KeepSlots(overlaps, overlapSlots_);
    std::sort(overlaps.begin(), overlaps.end(), [](const Overlap& x, const Overlap& y) { return x.slots < y.slots; });
    overlaps.erase(std::unique(overlaps.begin(), overlaps.end(),
                               [](const Overlap& x, const Overlap& y) { return x.slots == y.slots; }),
                   overlaps.end());
  }
  overlapsForgotten_ = false;
  // By the pair's slots, a pair's points in the order the manifolds gave them (a stable sort
  // would allocate).
  // The keys alone are sorted (the runs stay where they are): the same order, less to move; and
  // runs in the same order as the last step's sort as they did then.
  if (!SameSlots(runs_, runSlots_)) {
    KeepSlots(runs_, runSlots_);
    runOrder_.clear();
    for (const Run& r : runs_) runOrder_.push_back({r.slots, r.seq});
    std::sort(runOrder_.begin(), runOrder_.end(), [](const RunKey& x, const RunKey& y) {
      return x.slots != y.slots ? x.slots < y.slots : x.seq < y.seq;
    });
  }
  std::vector<Touch>& now = touchesNow_;
  now.clear();
  for (size_t i = 0; i < runOrder_.size(); ++i) {
    const Run& r = runs_[runOrder_[i].seq];
    if (now.empty() || now.back().key != r.key)
      now.push_back({r.key, r.slots, VelocityOf(r.key.second, r.at, tree) - VelocityOf(r.key.first, r.at, tree), i, 0});
    ++now.back().runs;
  }

  // Most sides of most overlaps hear nothing (no component of theirs has the hook): only the
  // sides that hear become events, and Deliver makes the rest should a callback change that.
  pairsTree_ = tree;
  uint32_t seq = 0;
  TriggerEvents(overlaps, triggers_, [&](Event::Kind k, const Pair& p, uint32_t at) __attribute__((always_inline)) {
    const uint32_t hook = kHook[k];
    if (HooksOf(p.first, pairsTree_) & hook) events.push_back({k, 0, p.first, p.second, at});
    if (HooksOf(p.second, pairsTree_) & hook) events.push_back({k, 0, p.second, p.first, at + 1});
    seq = at + 2;
  });
  triggerEvents_ = seq;
  std::swap(triggers_, overlaps);

  auto make = [&](Collider* other, Vec3 rel, const Touch* pts, bool flip) {
    const auto at = uint32_t(collisions_.size());
    Collision& col = collisions_.emplace_back();
    col.collider = other;
    col.gameObject = other->gameObject();
    col.rigidbody = BodyOf(other);
    col.relativeVelocity = flip ? -rel : rel;
    for (size_t i = pts ? pts->run : 0; pts && i < pts->run + pts->runs; ++i) {
      const Run& r = runs_[runOrder_[i].seq];
      if (!r.manifold) {
        for (size_t k = r.first; k < r.first + r.count; ++k)
          col.contacts.push_back({points_[k].point, flip ? -points_[k].normal : points_[k].normal});
        continue;
      }
      // Normal on B points from B to A; each side is told the normal pointing at itself.
      for (int k = 0; k < r.manifold->getNumContacts(); ++k) {
        const btManifoldPoint& cp = r.manifold->getContactPoint(k);
        if (cp.getDistance() > kTouchDistance) continue;
        Vec3 nA = V(cp.m_normalWorldOnB);
        col.contacts.push_back({V(cp.getPositionWorldOnB()), r.swap != flip ? -nA : nA});
      }
    }
    if (!col.contacts.empty()) {
      col.point = col.contacts[0].point;
      col.normal = col.contacts[0].normal;
    }
    return at;
  };
  // As for the overlaps: the touches both lists begin with go on, and the walks start after them.
  const size_t same = SamePrefix(now, contacts_);
  auto before = contacts_.begin() + same;
  for (auto it = now.begin() + same; it != now.end(); ++it) {
    const Touch& t = *it;
    while (before != contacts_.end() && before->slots < t.slots) ++before;
    if (before != contacts_.end() && before->slots == t.slots) continue;
    events.push_back({Event::CollisionEnter, make(t.key.second, t.relA, &t, false), t.key.first, t.key.second, seq++});
    events.push_back({Event::CollisionEnter, make(t.key.first, t.relA, &t, true), t.key.second, t.key.first, seq++});
  }
  auto after = now.begin() + same;
  for (auto it = contacts_.begin() + same; it != contacts_.end(); ++it) {
    const Touch& t = *it;
    while (after != now.end() && after->slots < t.slots) ++after;
    if (after != now.end() && after->slots == t.slots) continue;
    events.push_back({Event::CollisionExit, make(t.key.second, t.relA, nullptr, false), t.key.first, t.key.second, seq++});
    events.push_back({Event::CollisionExit, make(t.key.first, t.relA, nullptr, true), t.key.second, t.key.first, seq++});
  }
  std::swap(contacts_, now);
}

// An object switched off leaves silently; it enters afresh when it comes back.
void PhysicsWorld::Impl::ForgetPairs(Collider* c) {
  if (!c) return;
  overlapsForgotten_ = true;
  std::erase_if(triggers_, [c](const Overlap& p) { return p.key.first == c || p.key.second == c; });
  std::erase_if(contacts_, [c](const Touch& t) { return t.key.first == c || t.key.second == c; });
}

namespace {
// The collider's object hears it, and its body's object when that is another one.
void TargetsOf(const Collider* c, GameObject* (&go)[2]) {
  go[0] = c->gameObject();
  go[1] = nullptr;
  if (Rigidbody* rb = PhysicsWorld::Impl::BodyOf(c); rb && rb->gameObject() != c->gameObject()) go[1] = rb->gameObject();
}
uint32_t HooksOn(const GameObject* go) {
  uint32_t hooks = 0;
  if (go)
    for (auto& c : go->components()) hooks |= c->contactHooks();
  return hooks;
}
}  // namespace

// Most touches have no component of its own hook on either object; which hooks there are is kept
// with the collider until a component comes or goes or an object changes parent.
uint32_t PhysicsWorld::Impl::FindHooks(const Collider* c, uint64_t tree) {
  ColliderBody* cb = c->body();
  GameObject* targets[2];
  TargetsOf(c, targets);
  const uint32_t hooks = HooksOn(targets[0]) | HooksOn(targets[1]);
  if (cb) {
    cb->hooks = hooks;
    cb->hooksAt = tree;
  }
  return hooks;
}

void PhysicsWorld::Impl::Deliver(const std::vector<Event>& heard) {
  Engine& engine = owner_.engine();
  // The listeners of one object, taken before any is called (a callback may add or remove
  // components). The storage is kept between steps; a nested call would just start its own.
  std::vector<Ref<Component>> comps = std::move(listeners_);
  // Events nobody heard when the step sorted them were left out; once a callback adds or takes a
  // component, reparents an object or moves a collider in or out of the world, the rest of the
  // step's events are made after all, in their places, and heard as they would have been.
  const std::vector<Event>* events = &heard;
  bool whole = heard.size() == triggerEvents_ + collisions_.size();
  const uint64_t tree = pairsTree_, world = worldVersion_;
  delivering_ = true;
  overlapsKept_ = false;
  left_.clear();
  size_t i = 0, resume = 0;
  for (;;) {
    if (!whole && (engine.treeVersion() != tree || worldVersion_ != world)) {
      whole = true;
      allEvents_.clear();
      TriggerEvents(overlapsKept_ ? deliveredOverlaps_ : triggers_, overlapsNow_,
                    [&](Event::Kind k, const Pair& p, uint32_t at) {
                      const Ref<Collider> a = DeliveredRef(p.first), b = DeliveredRef(p.second);
                      allEvents_.push_back({k, 0, a, b, at});
                      allEvents_.push_back({k, 0, b, a, at + 1});
                    });
      for (const Event& c : heard)
        if (c.kind >= Event::CollisionEnter) allEvents_.push_back(c);
      events = &allEvents_;
      i = resume;  // in the whole list an event's place is its number
    }
    if (i == events->size()) break;
    const Event& e = (*events)[i++];
    resume = e.seq + 1;
    DeliverOne(e, comps);
  }
  delivering_ = false;
  comps.clear();
  listeners_ = std::move(comps);
}

// A collider still in the world has been since the step's overlaps were found, so it lives.
Ref<Collider> PhysicsWorld::Impl::DeliveredRef(Collider* c) const {
  for (const auto& [gone, ref] : left_)
    if (gone == c) return ref;
  return c;
}

// Called before a collider leaves the world or the overlaps list changes while Deliver runs.
void PhysicsWorld::Impl::NoteLeaving(Collider& c) {
  if (!delivering_) return;
  if (!overlapsKept_) {
    deliveredOverlaps_ = triggers_;
    overlapsKept_ = true;
  }
  left_.emplace_back(&c, &c);
}

void PhysicsWorld::Impl::DeliverOne(const Event& e, std::vector<Ref<Component>>& comps) {
  Collider* self = e.self.get();
  if (!self) return;
  Engine& engine = owner_.engine();
  const uint32_t hook = kHook[e.kind];
  if (!(HooksOf(self, engine.treeVersion()) & hook)) return;
  GameObject* targets[2];
  TargetsOf(self, targets);
  Collider* other = e.other.get();
  // A side switched off or disabled by an earlier callback of this step has left the world;
  // a side to be destroyed hears nothing more (the other still hears about it).
  if (!other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
  if (self->destroyAsked()) return;
  bool trigger = e.kind <= Event::TriggerExit;
  for (GameObject* go : targets) {
    if (!go) continue;
    // Only the components whose type has this hook of its own: the rest would do nothing.
    comps.clear();
    for (auto& c : go->components())
      if (c->contactHooks() & hook) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c || !e.other || !go->activeInHierarchy() || c->destroyAsked()) continue;
      if (!self->isActiveAndEnabled() || !other->isActiveAndEnabled()) break;
      try {
        switch (e.kind) {
          case Event::TriggerEnter: c->OnTriggerEnter(*other); break;
          case Event::TriggerStay: c->OnTriggerStay(*other); break;
          case Event::TriggerExit: c->OnTriggerExit(*other); break;
          case Event::CollisionEnter: c->OnCollisionEnter(collisions_[e.collision]); break;
          case Event::CollisionExit: c->OnCollisionExit(collisions_[e.collision]); break;
        }
      } catch (const std::exception& ex) {
        engine.log().Error("{} on {}: {} failed: {}", c->typeName(), go->Path(),
                           trigger ? "trigger callback" : "collision callback", ex.what());
      } catch (...) {
        engine.log().Error("{} on {}: {} failed", c->typeName(), go->Path(),
                           trigger ? "trigger callback" : "collision callback");
      }
    }
  }
}

}  // namespace ish
