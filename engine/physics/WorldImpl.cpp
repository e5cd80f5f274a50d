#include "engine/physics/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/physics/Collider.h"
#include "engine/physics/LaneTransforms.h"
#include "engine/physics/RayWalk.h"
#include "engine/physics/ShapeBox.h"
#include "engine/physics/StepPasses.h"
#include "engine/physics/Rigidbody.h"

namespace ish {

namespace {
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// A shape's own fields lie in a row after the collider's: a box's centre and size, a sphere's
// centre and radius, a capsule's centre, radius, height and direction.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(BoxCollider, size) == offsetof(BoxCollider, center) + 12 && sizeof(Vec3) == 12);
static_assert(offsetof(SphereCollider, radius) == offsetof(SphereCollider, center) + 12);
static_assert(offsetof(CapsuleCollider, radius) == offsetof(CapsuleCollider, center) + 12 &&
              offsetof(CapsuleCollider, height) == offsetof(CapsuleCollider, center) + 16 &&
              offsetof(CapsuleCollider, direction) == offsetof(CapsuleCollider, center) + 20 && sizeof(int) == 4);
#pragma GCC diagnostic pop
// Keeps `words` 8-byte words of the shape's fields from `first` on, as they are now.
void KeepFields(ColliderBody& cb, const Vec3* first, unsigned char words) {
  cb.fields = reinterpret_cast<const unsigned char*>(first);
  cb.fieldWords = words;
  std::memcpy(cb.builtFields, cb.fields, words * size_t{8});
}

// The shape's kind is known from its last build: no cast chain per collider per step.
Vec3 CenterOf(const ColliderBody& cb) {
  const Collider& c = *cb.collider;
  switch (cb.kind) {
    case ColliderBody::Kind::Box: return static_cast<const BoxCollider&>(c).center;
    case ColliderBody::Kind::Sphere: return static_cast<const SphereCollider&>(c).center;
    case ColliderBody::Kind::Capsule: return static_cast<const CapsuleCollider&>(c).center;
    default: return {};
  }
}

// An object's world position, rotation and scale in one walk of its parents, with the sums and
// products of Transform's own in the same order (so the same to the bit): the follow pass asks
// it of every standalone shape at every step.
void WorldPose(const Transform& t, Vec3& pos, Quat& rot, Vec3& scale) {
  constexpr int kDeep = 32;
  const Transform* chain[kDeep];
  int n = 0;
  for (const GameObject* p = t.gameObject()->parent(); p; p = p->parent()) {
    if (n == kDeep) {
      pos = t.position();
      rot = t.rotation();
      scale = t.lossyScale();
      return;
    }
    chain[n++] = &p->transform();
  }
  if (n == 0) {
    pos = t.localPosition;
    rot = t.localRotation;
    scale = t.localScale;
    return;
  }
  const Transform* root = chain[n - 1];
  pos = root->localPosition;
  rot = root->localRotation;
  scale = root->localScale;
  for (int k = n - 2; k >= 0; --k) {
    const Transform& c = *chain[k];
    pos = pos + rot * Scale(scale, c.localPosition);
    rot = rot * c.localRotation;
    scale = Scale(scale, c.localScale);
  }
  pos = pos + rot * Scale(scale, t.localPosition);
  rot = rot * t.localRotation;
  scale = Scale(scale, t.localScale);
}

// World pose of a collider's shape: its object's pose moved by its (scaled) centre.
void ShapePose(const ColliderBody& cb, Vec3& pos, Quat& rot, Vec3& scale) {
  WorldPose(cb.collider->transform(), pos, rot, scale);
  pos = pos + rot * Scale(CenterOf(cb), scale);
}
void ShapePose(const ColliderBody& cb, Vec3& pos, Quat& rot) {
  Vec3 scale;
  ShapePose(cb, pos, rot, scale);
}

bool Same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Two Vec3 in a row (a body's speeds, its pending pushes) and a pose's position and rotation
// are checked at every step of every sleeper: four lanes at a time, the lanes overlapping.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Rigidbody, angularVelocity) == offsetof(Rigidbody, velocity) + 12 &&
              offsetof(Rigidbody, pendingTorque) == offsetof(Rigidbody, pendingForce) + 12 &&
              offsetof(BodyRecord, readAngular) == offsetof(BodyRecord, readVelocity) + 12 &&
              offsetof(BodyRecord, lastRot) == offsetof(BodyRecord, lastPos) + 12 && sizeof(Quat) == 16);
#pragma GCC diagnostic pop
bool AnyLane(lanes::I4 d) {
  uint64_t w[2];
  std::memcpy(w, &d, sizeof w);
  return (w[0] | w[1]) != 0;
}
lanes::F4 FourAt(const Vec3& v, size_t floats) {
  lanes::F4 out;
  std::memcpy(&out, reinterpret_cast<const float*>(&v) + floats, sizeof out);
  return out;
}
// a[0] != b[0] || a[1] != b[1], as Vec3's own != (a NaN differs from everything).
bool EitherDiffers(const Vec3 (&a)[2], const Vec3 (&b)[2]) {
  return AnyLane((FourAt(a[0], 0) != FourAt(b[0], 0)) | (FourAt(a[0], 2) != FourAt(b[0], 2)));
}
bool EitherNonzero(const Vec3 (&a)[2]) {
  const lanes::F4 zero{};
  return AnyLane((FourAt(a[0], 0) != zero) | (FourAt(a[0], 2) != zero));
}
// A NaN in a position or the rotation after it (p != p || !Same(q, q)).
bool PoseHasNaN(const Vec3& p) {
  const lanes::F4 a = FourAt(p, 0), b = FourAt(p, 3);
  return AnyLane((a != a) | (b != b));
}
// The two Vec3 from `first` on, as an array (they lie in a row: see above).
const Vec3 (&TwoAt(const Vec3& first))[2] { return *reinterpret_cast<const Vec3(*)[2]>(&first); }

// A body's object's world pose: the one read last while nothing on or above it changed since
// (every other write of lastPos, lastRot forgets what they were read from).
// True when the pose is the one read last.
bool BodyObjectPose(BodyRecord& rec, const Transform& t, Vec3& p, Quat& q) {
  if (rec.posedFrom.Holds(t)) {
    p = rec.lastPos;
    q = rec.lastRot;
    return true;
  }
  t.GetPositionAndRotation(p, q);
  rec.posedFrom.Note(t);
  return false;
}

btTransform Pose(Vec3 p, Quat q) { return btTransform(Bt(q.Normalized()), Bt(p)); }

Vec3 AxisFactor(int constraints, int xBit) {
  return {constraints & xBit ? 0.0f : 1.0f, constraints & (xBit << 1) ? 0.0f : 1.0f,
          constraints & (xBit << 2) ? 0.0f : 1.0f};
}
// The body's free (1) and frozen (0) axes, moving and turning, made again only when its
// constraints change. In line: the call cost more than the factors.
[[gnu::always_inline]] inline void KeepFactors(BodyRecord& rec) {
  const int constraints = rec.rb->constraints;
  if (constraints == rec.factorsOf) return;
  rec.linearFactor = AxisFactor(constraints, kFreezePositionX);
  rec.angularFactor = AxisFactor(constraints, kFreezeRotationX);
  rec.factorsOf = constraints;
}
}  // namespace

namespace {
// Bullet's own stage lists of the broadphase: a proxy boxed in this step goes first in the list
// of the current stage.
void Unlink(btDbvtProxy* p, btDbvtProxy*& list) {
  if (p->links[0]) p->links[0]->links[1] = p->links[1];
  else list = p->links[1];
  if (p->links[1]) p->links[1]->links[0] = p->links[0];
}
void LinkFirst(btDbvtProxy* p, btDbvtProxy*& list) {
  p->links[0] = nullptr;
  p->links[1] = list;
  if (list) list->links[0] = p;
  list = p;
}

// Bullet boxes every object in the world at each step, the static ones too (and keeps them in
// its tree of moving boxes for it). Here only bodies awake are boxed by the step: a standalone
// shape gets its new box where the follow pass moves it, and one never moved stays put.
class StepWorld : public StepPasses {
 public:
  using StepPasses::StepPasses;
  void addCollisionObject(btCollisionObject* obj, int group, int mask) override {
    StepPasses::addCollisionObject(obj, group, mask);
    bodiesStale_ = true;
  }
  void removeCollisionObject(btCollisionObject* obj) override {
    StepPasses::removeCollisionObject(obj);
    bodiesStale_ = true;
  }
  void removeRigidBody(btRigidBody* body) override {
    StepPasses::removeRigidBody(body);
    bodiesStale_ = true;
  }
  void updateAabbs() override {
    auto& bp = *static_cast<btDbvtBroadphase*>(getBroadphase());
    const btScalar grow = gContactBreakingThreshold;
    const bool swept = getDispatchInfo().m_useContinuous;
    // Kinematic bodies count as static in Bullet (no mass), so the bodies are picked out of the
    // list of all objects, in its order (the order the tree is updated in), when it changes.
    if (bodiesStale_) {
      bodiesStale_ = false;
      bodies_.clear();
      for (int i = 0; i < m_collisionObjects.size(); ++i)
        if (m_collisionObjects[i]->getInternalType() == btCollisionObject::CO_RIGID_BODY)
          bodies_.push_back(m_collisionObjects[i]);
    }
    for (btCollisionObject* obj : bodies_) {
      if (!obj->isActive()) continue;
      btVector3 lo, hi;
      TightBox(*obj->getCollisionShape(), obj->getWorldTransform(), lo, hi);
      lo -= btVector3(grow, grow, grow);
      hi += btVector3(grow, grow, grow);
      if (swept || !StaysInLeaf(bp, obj, lo, hi)) updateSingleAabb(obj);
    }
  }

 private:
  // Most boxes stay inside the fattened one the tree holds: then Bullet's update only counts
  // the call, keeps the box and moves the proxy to the current stage, which is done here
  // without boxing the shape a second time. Anything else goes to Bullet.
  static bool StaysInLeaf(btDbvtBroadphase& bp, btCollisionObject* obj, const btVector3& lo, const btVector3& hi) {
    auto* proxy = static_cast<btDbvtProxy*>(obj->getBroadphaseHandle());
    if (!proxy || proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
    if (!obj->isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) return false;
    const btDbvtVolume& held = proxy->leaf->volume;
    const btVector3 &mi = held.Mins(), &mx = held.Maxs();
    // Bullet asks that the boxes meet and that the held one contains the new; a box made here
    // has lo <= hi (or a NaN, which fails the containing), so containing is meeting too.
    const bool inside = mi.x() <= lo.x() && mi.y() <= lo.y() && mi.z() <= lo.z() && mx.x() >= hi.x() &&
                        mx.y() >= hi.y() && mx.z() >= hi.z();
    if (!inside) return false;
    ++bp.m_updates_call;
    Unlink(proxy, bp.m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    proxy->stage = bp.m_stageCurrent;
    LinkFirst(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
    return true;
  }
  std::vector<btCollisionObject*> bodies_;
  bool bodiesStale_ = true;
};
}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : owner_(owner) {
  // A moved box is fattened ahead of its motion by half its size, so a moving body is put back
  // into the tree (and its new pairs looked for) every few steps rather than at every step.
  broadphase_.m_prediction = 0.5f;
  // And by half a metre all round, not Bullet's 5 cm, which a walker leaves within a few steps.
  // Bullet keeps this one for the whole process; every world here sets the same.
  gDbvtMargin = 0.5f;
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter_);
  world = std::make_unique<StepWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
  // No body uses swept contacts, and the narrow tests meet the shapes where they are: a moving
  // body's box need not also take in where it is predicted to go (one shape box, not two).
  world->getDispatchInfo().m_useContinuous = false;
  world->setGravity(Bt(owner.gravity));
}

PhysicsWorld::Impl::~Impl() { Clear(); }

void PhysicsWorld::Impl::Clear() {
  for (auto& [c, cb] : colliders) NoteLeaving(*c);
  triggers_.clear();
  overlapsForgotten_ = true;
  contacts_.clear();
  for (auto& [c, cb] : colliders)
    if (cb->object) world->removeCollisionObject(cb->object.get());
  for (auto& [rb, rec] : bodies) world->removeRigidBody(rec->body.get());
  colliders.clear();
  bodies.clear();
  poses_.Clear();
  listsStale_ = true;
  ++worldVersion_;
}

void PhysicsWorld::Impl::RefreshLists() {
  if (!listsStale_) return;
  listsStale_ = false;
  colliderList_.clear();
  standaloneList_.clear();
  ridingList_.clear();
  bodyList_.clear();
  for (auto& [c, cb] : colliders) {
    colliderList_.push_back(cb.get());
    if (!cb->object) continue;
    standaloneList_.push_back(cb.get());
    if (cb->onBody) ridingList_.push_back(cb.get());
  }
  for (auto& [rb, rec] : bodies) bodyList_.push_back(rec.get());
  // Parents seen once stay in the pose tree: let it grow only so far past what is in the world.
  if (poses_.size() > 64 + 8 * colliderList_.size()) {
    poses_.Clear();
    for (ColliderBody* cb : colliderList_) cb->posedFrom.Forget();
  }
}

// ---- colliders ----

void PhysicsWorld::Impl::BuildShape(ColliderBody& cb) {
  const Collider& c = *cb.collider;
  Vec3 s = Abs(c.transform().lossyScale());
  cb.builtScale = c.transform().lossyScale();
  cb.builtTrigger = c.isTrigger;
  cb.isMesh = dynamic_cast<const MeshCollider*>(&c) != nullptr;
  if (!cb.isMesh) cb.builtLocal = c.LocalBounds();
  cb.builtLocalPlain = cb.builtLocal.center == cb.builtLocal.center && cb.builtLocal.size == cb.builtLocal.size;
  cb.mesh.reset();
  cb.kind = ColliderBody::Kind::Other;
  cb.fieldWords = 0;
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
    cb.kind = ColliderBody::Kind::Box;
    KeepFields(cb, &b->center, 3);
    Vec3 h = Abs(Scale(b->size, s)) * 0.5f;
    cb.shape = std::make_unique<btBoxShape>(Bt({std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)}));
  } else if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) {
    cb.kind = ColliderBody::Kind::Sphere;
    KeepFields(cb, &sp->center, 2);
    cb.shape = std::make_unique<btSphereShape>(std::max(std::fabs(sp->radius) * MaxOf(s), 1e-3f));
  } else if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
    cb.kind = ColliderBody::Kind::Capsule;
    KeepFields(cb, &k->center, 3);
    int axis = std::clamp(k->direction, 0, 2);
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(std::fabs(k->radius) * across, 1e-3f);
    float cyl = std::max(std::fabs(k->height) * along - 2 * r, 0.0f);
    if (axis == 0) cb.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
    else if (axis == 2) cb.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
    else cb.shape = std::make_unique<btCapsuleShape>(r, cyl);
  } else if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
    std::vector<Vec3> v;
    std::vector<int> t;
    m->Triangles(v, t);
    cb.mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      auto at = [&](int j) { return Bt(j >= 0 && size_t(j) < v.size() ? Scale(v[j], c.transform().lossyScale()) : Vec3{}); };
      cb.mesh->addTriangle(at(t[i]), at(t[i + 1]), at(t[i + 2]));
    }
    if (cb.mesh->getNumTriangles() == 0) cb.mesh->addTriangle(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0));
    cb.shape = std::make_unique<btBvhTriangleMeshShape>(cb.mesh.get(), true);
  } else {
    cb.shape = std::make_unique<btSphereShape>(1e-3f);
  }
  cb.quietWords = cb.builtLocalPlain ? cb.fieldWords : 0;
  cb.shapeDirty = false;
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
  if (colliders.count(&c)) return;
  auto cb = std::make_unique<ColliderBody>();
  cb->world = &owner_;
  cb->collider = &c;
  c.SetBody(cb.get());
  BuildShape(*cb);
  ColliderBody& ref = *cb;
  colliders[&c] = std::move(cb);
  listsStale_ = true;
  ++worldVersion_;
  Home(ref);
}

void PhysicsWorld::Impl::Home(ColliderBody& cb) {
  Collider& c = *cb.collider;
  Rigidbody* rb = c.attachedRigidbody();
  // Triggers and meshes keep objects of their own that follow their transform; solid
  // primitives become part of their body.
  if (rb && rb->record() && !c.isTrigger && !dynamic_cast<MeshCollider*>(&c)) {
    BodyRecord& rec = *rb->record();
    cb.owner = &rec;
    rec.children.push_back(&cb);
    RebuildCompound(rec);
  } else {
    MakeStandalone(cb);
  }
}

void PhysicsWorld::Impl::MakeStandalone(ColliderBody& cb) {
  cb.object = std::make_unique<btCollisionObject>();
  cb.object->setCollisionShape(cb.shape.get());
  cb.object->setUserPointer(&cb);
  cb.object->setUserIndex(kUserCollider);
  ShapePose(cb, cb.lastPos, cb.lastRot);
  cb.object->setWorldTransform(Pose(cb.lastPos, cb.lastRot));
  cb.onBody = cb.collider->attachedRigidbody() != nullptr;
  cb.wakeNext = true;
  if (cb.collider->isTrigger) {
    // Overlaps come from the world's own pairs: a trigger on a body pairs with everything, a
    // still one with moving things only (two static shapes never report each other).
    cb.object->setCollisionFlags(cb.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (cb.onBody)
      world->addCollisionObject(cb.object.get(), kBodyTriggerGroup, btBroadphaseProxy::AllFilter);
    else
      world->addCollisionObject(cb.object.get(), btBroadphaseProxy::SensorTrigger,
                                btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter |
                                    btBroadphaseProxy::CharacterFilter | kBodyTriggerGroup | kBodyMeshGroup |
                                    kQueryGroup);
  } else {
    // A mesh on a body moves, but like a static shape it meets only dynamic bodies (and triggers).
    cb.object->setCollisionFlags(cb.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    // Asleep like the library's own static bodies: a body sleeping on it is then left alone
    // instead of being tested against it every step (it keeps its points for when it wakes).
    if (!cb.onBody) cb.object->setActivationState(ISLAND_SLEEPING);
    const int still = btBroadphaseProxy::StaticFilter | kBodyMeshGroup;
    world->addCollisionObject(cb.object.get(), cb.onBody ? kBodyMeshGroup : btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ still ^
                                  (cb.onBody ? btBroadphaseProxy::KinematicFilter : 0));
  }
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  auto it = colliders.find(&c);
  if (it == colliders.end()) return;
  NoteLeaving(c);
  ForgetPairs(&c);
  ColliderBody& cb = *it->second;
  if (cb.object) world->removeCollisionObject(cb.object.get());
  std::unique_ptr<ColliderBody> keep = std::move(it->second);
  colliders.erase(it);
  listsStale_ = true;
  ++worldVersion_;
  c.SetBody(nullptr);
  if (BodyRecord* rec = cb.owner) {
    rec->children.erase(std::remove(rec->children.begin(), rec->children.end(), &cb), rec->children.end());
    RebuildCompound(*rec);  // before the shape goes: the compound must not point at it
  }
}

namespace {
bool SameBounds(const Bounds& a, const Bounds& b) { return a.center == b.center && a.size == b.size; }
// LocalBounds() of a shape of a kind known from its build: the classes are final, so no virtual call.
Bounds LocalOf(const ColliderBody& cb) {
  const Collider& c = *cb.collider;
  switch (cb.kind) {
    case ColliderBody::Kind::Box: return static_cast<const BoxCollider&>(c).LocalBounds();
    case ColliderBody::Kind::Sphere: return static_cast<const SphereCollider&>(c).LocalBounds();
    case ColliderBody::Kind::Capsule: return static_cast<const CapsuleCollider&>(c).LocalBounds();
    default: return c.LocalBounds();
  }
}
// The fields the shape's box was built from hold the same bits (false for a kind not known here).
bool SameFields(const ColliderBody& cb, unsigned words) {
  uint64_t now[3];
  std::memcpy(now, cb.fields, 16);
  uint64_t differ = (now[0] ^ cb.builtFields[0]) | (now[1] ^ cb.builtFields[1]);
  if (words == 3) {
    std::memcpy(&now[2], cb.fields + 16, 8);
    differ |= now[2] ^ cb.builtFields[2];
  }
  return differ == 0;
}
bool FieldsHeld(const ColliderBody& cb) { return cb.fieldWords != 0 && SameFields(cb, cb.fieldWords); }
// SameBounds(now, built), with the common answer (the same bits, no NaN) found by one compare.
bool Unedited(const Bounds& now, const ColliderBody& cb) {
  return SameBits(now, cb.builtLocal) ? cb.builtLocalPlain : SameBounds(now, cb.builtLocal);
}
}  // namespace

// Fields set from code after a collider joined (size, radius, the trigger switch) take effect
// at the next step.
void PhysicsWorld::Impl::RefreshEdited() {
  RefreshLists();
  std::vector<Collider*> rehome;
  for (ColliderBody* cb : colliderList_) {
    Collider* c = cb->collider;
    if (c->isTrigger != cb->builtTrigger) {
      rehome.push_back(c);
    } else if (cb->quietWords && SameFields(*cb, cb->quietWords)) {
      continue;
    } else if (!cb->isMesh && !(FieldsHeld(*cb) ? cb->builtLocalPlain : Unedited(LocalOf(*cb), *cb))) {
      cb->shapeDirty = true;
      if (cb->owner) cb->owner->compoundDirty = true;
    }
  }
  for (Collider* c : rehome) {
    RemoveCollider(*c);
    AddCollider(*c);
  }
}

void PhysicsWorld::Impl::FollowStandalone(const std::vector<ColliderBody*>& list) {
  // Most shapes stand still: the same local values all the way up make the same pose. The
  // still path is kept small, in the loop (no pose held on the stack, no call), and the rest
  // is done out of line.
  for (ColliderBody* cb : list) {
    const Transform& t = cb->collider->transform();
    if (cb->shapeDirty || !poses_.Holds(cb->posedFrom, t)) FollowPosed(*cb, t);
    else KeepAwake(*cb, false);
  }
}

void PhysicsWorld::Impl::KeepAwake(ColliderBody& cb, bool moved) {
  if (cb.onBody) return;
  // A still shape is asleep to Bullet, so its pairs with sleeping bodies (a parked car on the
  // ground) are not tested again at every step; in a step it is placed or moved it is awake,
  // and a sleeper it now meets is tested (a trigger moved onto a parked car hears it).
  const int state = moved || cb.wakeNext ? ACTIVE_TAG : ISLAND_SLEEPING;
  if (cb.object->getActivationState() != state) cb.object->forceActivationState(state);
  cb.wakeNext = false;
}

void PhysicsWorld::Impl::FollowPosed(ColliderBody& cb, const Transform& t) {
  Vec3 p;
  Quat q;
  Vec3 scale;
  ShapePose(cb, p, q, scale);
  poses_.Note(cb.posedFrom, t);
  if (scale != cb.builtScale || cb.shapeDirty) {
    BuildShape(cb);
    cb.object->setCollisionShape(cb.shape.get());
    cb.lastRot = Quat{0, 0, 0, 0};  // forces the bounds update below
  }
  const bool moved = !(p == cb.lastPos && Same(q, cb.lastRot));
  KeepAwake(cb, moved);
  if (!moved) return;
  cb.lastPos = p;
  cb.lastRot = q;
  cb.boxedAt = 0;
  cb.object->setWorldTransform(Pose(p, q));
  world->updateSingleAabb(cb.object.get());
}

// ---- bodies ----

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  if (bodies.count(&rb)) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->world = &owner_;
  rec->rb = &rb;
  rec->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, rec->compound.get());
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserPointer(rec.get());
  rec->body->setUserIndex(kUserBody);
  rec->body->setActivationState(DISABLE_DEACTIVATION);
  rb.transform().GetPositionAndRotation(rec->lastPos, rec->lastRot);
  rec->body->setWorldTransform(Pose(rec->lastPos, rec->lastRot));
  // Bullet widens a moving body's broadphase box to take in this pose too; left at the
  // origin it made a box from the origin to the body that never shrank, and the body kept
  // stale pairs with everything in between.
  rec->body->setInterpolationWorldTransform(rec->body->getWorldTransform());
  rb.SetRecord(rec.get());
  BodyRecord& ref = *rec;
  bodies[&rb] = std::move(rec);
  listsStale_ = true;
  ++worldVersion_;
  ConfigureBody(ref);
  Rehome(rb);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
  auto it = bodies.find(&rb);
  if (it == bodies.end()) return;
  BodyRecord& rec = *it->second;
  std::vector<Collider*> held;
  for (ColliderBody* cb : rec.children) held.push_back(cb->collider);
  for (Collider* c : held) RemoveCollider(*c);
  world->removeRigidBody(rec.body.get());
  rb.SetRecord(nullptr);
  bodies.erase(it);
  listsStale_ = true;
  ++worldVersion_;
  // Its colliders stay in the world as static shapes while their objects are on.
  for (Collider* c : held) AddCollider(*c);
}

// Colliders already in the world below a new body move onto it; triggers and meshes there
// start following it.
void PhysicsWorld::Impl::Rehome(Rigidbody& rb) {
  for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>()) {
    if (!c->body() || c->body()->owner || c->attachedRigidbody() != &rb) continue;
    if ((c->isTrigger || c->body()->isMesh) && c->body()->onBody) continue;
    RemoveCollider(*c);
    AddCollider(*c);
  }
}

void PhysicsWorld::Impl::RebuildCompound(BodyRecord& rec) {
  rec.kinematicPlaced = false;
  while (rec.compound->getNumChildShapes() > 0) rec.compound->removeChildShapeByIndex(rec.compound->getNumChildShapes() - 1);
  Quat rbRot = rec.rb->transform().rotation();
  Vec3 rbPos = rec.rb->transform().position();
  Quat inv = rbRot.Normalized().Inverse();
  const bool single = rec.children.size() == 1;
  bool centred = single;
  btTransform childPose = btTransform::getIdentity();
  for (ColliderBody* cb : rec.children) {
    if (cb->shapeDirty || cb->collider->transform().lossyScale() != cb->builtScale) BuildShape(*cb);
    Vec3 p;
    Quat q;
    ShapePose(*cb, p, q);
    Vec3 lp = inv * (p - rbPos);
    Quat lq = inv * q;
    centred = centred && lp.SqrMagnitude() < 1e-10f && std::fabs(std::fabs(lq.w) - 1) < 1e-6f;
    childPose = Pose(lp, lq);
    rec.compound->addChildShape(childPose, cb->shape.get());
  }
  // One shape right at the body's origin is the body's shape itself: Bullet's pair tests of
  // a compound cost several times those of the plain shape. So is one shape off the origin of a
  // body nothing turns, with the Bullet body moved onto the shape.
  const bool wasAtShape = rec.atShape;
  rec.turnsInWorld = Turns(*rec.rb);
  rec.atShape = single && !centred && !rec.turnsInWorld && plainOffCentre;
  rec.offset = rec.atShape ? childPose : btTransform::getIdentity();
  rec.offsetInverse = rec.offset.inverse();
  rec.turnKept = false;
  rec.body->setCollisionShape(single && (centred || rec.atShape) ? rec.children[0]->shape.get()
                                                                  : static_cast<btCollisionShape*>(rec.compound.get()));
  rec.compoundDirty = false;
  if (rec.atShape || wasAtShape) {
    rec.body->setWorldTransform(BodyPose(rec, rec.lastPos, rec.lastRot));
    rec.body->setInterpolationWorldTransform(rec.body->getWorldTransform());
  }
  ConfigureBody(rec);
  world->updateSingleAabb(rec.body.get());
}

bool PhysicsWorld::Impl::Turns(const Rigidbody& rb) {
  return !rb.isKinematic && (rb.constraints & kFreezeRotation) != kFreezeRotation;
}

btTransform PhysicsWorld::Impl::BodyPose(BodyRecord& rec, Vec3 p, Quat q) {
  // Pose(p, q) * offset, with Bullet's products; a body moved without turning (most steps of a
  // walker or a carried car) keeps the products of its turn from the last pose.
  if (!rec.turnKept || !SameBits(q, rec.turnOf)) {
    const btMatrix3x3 basis(Bt(q.Normalized()));
    rec.turnBasis = rec.atShape ? lanes::Times(basis, rec.offset.getBasis()) : basis;
    rec.turnOffset = rec.offset.getOrigin().dot3(basis[0], basis[1], basis[2]);
    rec.turnOf = q;
    rec.turnKept = true;
  }
  return btTransform(rec.turnBasis, rec.atShape ? rec.turnOffset + Bt(p) : Bt(p));
}

void PhysicsWorld::Impl::ConfigureBody(BodyRecord& rec) {
  Rigidbody& rb = *rec.rb;
  btRigidBody& body = *rec.body;
  rec.kinematicPlaced = false;
  bool inWorld = body.isInWorld();
  if (inWorld) world->removeRigidBody(&body);
  float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!rb.isKinematic) {
    if (rec.compound->getNumChildShapes() > 0) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    else inertia = btVector3(1, 1, 1) * (0.1f * mass);
  }
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setDamping(0, 0);  // drag is applied by us, per second
  // A body nothing turns has no spin for the gyroscopic term to act on: it would add zero.
  const int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  body.setFlags(Turns(rb) ? body.getFlags() | gyro : body.getFlags() & ~gyro);
  // Kinematic bodies meet moving bodies and triggers; nothing static needs them.
  if (rb.isKinematic)
    world->addRigidBody(&body, btBroadphaseProxy::KinematicFilter,
                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^ btBroadphaseProxy::KinematicFilter);
  else
    world->addRigidBody(&body, btBroadphaseProxy::DefaultFilter,
                        btBroadphaseProxy::AllFilter ^ (rb.ignoreStatic ? btBroadphaseProxy::StaticFilter : 0));
  // A dynamic body left at rest for a while sleeps (parked cars, pooled props): it costs
  // nothing until something touches it or code moves, pushes or speeds it. Forced: Bullet will
  // not leave the never-sleep state a new body starts in by the plain setter.
  body.forceActivationState(rb.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setSleepingThresholds(kSleepSpeed, kSleepSpeed);
  rec.kinematicInWorld = rb.isKinematic;
  rec.ignoreStaticInWorld = rb.ignoreStatic;
  rec.massInWorld = rb.mass;
}

void PhysicsWorld::Impl::Place(BodyRecord& rec, Vec3 p, Quat q) {
  rec.body->setWorldTransform(BodyPose(rec, p, q));
  rec.body->setInterpolationWorldTransform(rec.body->getWorldTransform());
  rec.lastPos = p;
  rec.lastRot = q;
}

void PhysicsWorld::Impl::PushBody(BodyRecord& rec) {
  Rigidbody& rb = *rec.rb;
  btRigidBody& body = *rec.body;
  if (rec.compoundDirty || Turns(rb) != rec.turnsInWorld) RebuildCompound(rec);
  if (rb.isKinematic != rec.kinematicInWorld || rb.mass != rec.massInWorld || rb.ignoreStatic != rec.ignoreStaticInWorld)
    ConfigureBody(rec);
  Transform& t = rb.transform();
  if (rb.isKinematic) {
    if (rb.hasMoveTarget) t.SetPosition(rb.movePosition);
    if (rb.hasMoveRotation) t.SetRotation(rb.moveRotation);
    rb.hasMoveTarget = rb.hasMoveRotation = false;
    Vec3 p;
    Quat q;
    t.GetPositionAndRotation(p, q);
    rec.posedFrom.Forget();
    rec.stepVelocity = (p - rec.lastPos) / dt_;
    // Bullet leaves a kinematic body where it was put: one that stayed needs no new pose.
    if (!rec.kinematicPlaced || !SameBits(p, rec.lastPos) || !SameBits(q, rec.lastRot)) {
      rec.lastPos = p;
      rec.lastRot = q;
      body.setWorldTransform(BodyPose(rec, rec.lastPos, rec.lastRot));
      body.setInterpolationWorldTransform(body.getWorldTransform());
      rec.kinematicPlaced = true;
    }
    body.setLinearVelocity(Bt(rec.stepVelocity));
    rb.pendingForce = rb.pendingTorque = Vec3{};
    return;
  }
  // Moved by game code since the last step? A sleeper is most likely where it fell asleep (the
  // pose read last while nothing on or above it changed since, as BodyObjectPose): that pose is
  // lastPos itself, unequal only by a NaN. Anything awake moved in the last step.
  const bool asleep = !body.isActive();
  bool wake;
  if (asleep && rec.posedFrom.Holds(t)) {
    wake = PoseHasNaN(rec.lastPos);
    if (wake) Place(rec, rec.lastPos, rec.lastRot);
  } else {
    Vec3 p;
    Quat q;
    t.GetPositionAndRotation(p, q);
    if (asleep) rec.posedFrom.Note(t);
    else rec.posedFrom.Forget();
    wake = p != rec.lastPos || !Same(q, rec.lastRot);
    if (wake) Place(rec, p, q);
  }
  if (asleep) {
    wake = wake || EitherDiffers(TwoAt(rb.velocity), TwoAt(rec.readVelocity)) || EitherNonzero(TwoAt(rb.pendingForce)) ||
           rb.useGravity != rec.readGravity;
    if (!wake) {
      rec.stepVelocity = {};
      return;  // asleep and left alone
    }
    body.activate(true);
  }
  KeepFactors(rec);
  const Vec3 lin = rec.linearFactor, ang = rec.angularFactor;
  Vec3 v = Scale(rb.velocity, lin) / (1 + std::max(rb.drag, 0.0f) * dt_);
  Vec3 w = Scale(rb.angularVelocity, ang) / (1 + std::max(rb.angularDrag, 0.0f) * dt_);
  body.setLinearFactor(Bt(lin));
  body.setAngularFactor(Bt(ang));
  body.setLinearVelocity(Bt(v));
  body.setAngularVelocity(Bt(w));
  body.setGravity(rb.useGravity ? Bt(owner_.gravity) : btVector3(0, 0, 0));
  body.applyCentralForce(Bt(rb.pendingForce));
  body.applyTorque(Bt(rb.pendingTorque));
  rb.pendingForce = rb.pendingTorque = Vec3{};
  rec.stepVelocity = v;
}

void PhysicsWorld::Impl::ReadBack(BodyRecord& rec) {
  Rigidbody& rb = *rec.rb;
  if (rb.isKinematic) return;
  btRigidBody& body = *rec.body;
  // A sleeper does not move and has no speed: once written back after it fell asleep, there is
  // nothing new to write (code that moves or speeds it wakes it first, in PushBody).
  if (!body.isActive()) {
    if (rec.restWritten) return;
    rec.restWritten = true;
  } else {
    rec.restWritten = false;
  }
  Transform& t = rb.transform();
  const btTransform& w = body.getWorldTransform();
  const bool turns = (rb.constraints & kFreezeRotation) != kFreezeRotation;
  // The object's pose is the body's with the shape's offset undone: where rotation is frozen
  // only its origin is read, which is the product's own origin without the turn multiplied.
  Vec3 p = V(rec.atShape ? w(rec.offsetInverse.getOrigin()) : w.getOrigin());
  Vec3 before = rec.lastPos;
  // Frozen axes stay exactly where they were.
  if (rb.constraints & kFreezePositionX) p.x = before.x;
  if (rb.constraints & kFreezePositionY) p.y = before.y;
  if (rb.constraints & kFreezePositionZ) p.z = before.z;
  t.SetPosition(p);
  if (turns) t.SetRotation(Q(rec.atShape ? (w * rec.offsetInverse).getRotation() : w.getRotation()));
  KeepFactors(rec);
  const Vec3 lin = rec.linearFactor, ang = rec.angularFactor;
  rb.velocity = Scale(V(body.getLinearVelocity()), lin);
  rb.angularVelocity = Scale(V(body.getAngularVelocity()), ang);
  if (!body.isActive()) {
    BodyObjectPose(rec, t, rec.lastPos, rec.lastRot);
  } else {
    t.GetPositionAndRotation(rec.lastPos, rec.lastRot);
    rec.posedFrom.Forget();
  }
  rec.readVelocity = rb.velocity;
  rec.readAngular = rb.angularVelocity;
  rec.readGravity = rb.useGravity;
}

// ---- stepping ----

void PhysicsWorld::Impl::Step(float dt) {
  dt_ = dt > 0 ? dt : 0.02f;
  // Bullet hands the world's gravity to every awake body when it is set, and the push below
  // gives each awake body its own anyway: it is set again only when it changed.
  if (!gravitySet_ || !SameBits(owner_.gravity, gravityInWorld_)) {
    world->setGravity(Bt(owner_.gravity));
    gravityInWorld_ = owner_.gravity;
    gravitySet_ = true;
  }
  RefreshEdited();
  // Kinematic bodies go where code sent them first, so what follows them is met there too.
  RefreshLists();
  for (BodyRecord* rec : bodyList_) PushBody(*rec);
  poses_.NewPass();
  FollowStandalone(standaloneList_);
  world->stepSimulation(dt_, 1, dt_);
  ++steps_;  // bodies moved: boxes made before the step are stale
  // ReadBack's first checks in line: most bodies are kinematic, or asleep and written back.
  for (BodyRecord* rec : bodyList_)
    if (!rec->rb->isKinematic && (rec->body->isActive() || !rec->restWritten)) ReadBack(*rec);
  // Triggers riding on bodies follow them, for the queries until the next step.
  poses_.NewPass();
  FollowStandalone(ridingList_);
  events_.clear();
  collisions_.clear();
  DetectPairs(events_);
  Deliver(events_);
}

bool PhysicsWorld::Impl::Visible(const Collider* c, LayerMask mask, bool hitTriggers) {
  return c && c->isActiveAndEnabled() && mask.Contains(c->gameObject()->layer) && (hitTriggers || !c->isTrigger);
}

namespace {
struct TouchCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe;
  std::vector<std::pair<const btCollisionObject*, int>> found;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0.005f) return 0;
    bool firstIsProbe = w0->getCollisionObject() == probe;
    found.push_back(firstIsProbe ? std::pair{w1->getCollisionObject(), index1}
                                 : std::pair{w0->getCollisionObject(), index0});
    return 0;
  }
};
}  // namespace

std::vector<Collider*> PhysicsWorld::Impl::Touching(const btCollisionObject& probe, int mask) const {
  TouchCollector cb;
  cb.probe = &probe;
  cb.m_collisionFilterGroup = kQueryGroup;
  cb.m_collisionFilterMask = mask;
  world->contactTest(const_cast<btCollisionObject*>(&probe), cb);
  std::vector<Collider*> out;
  for (auto& [obj, child] : cb.found)
    if (Collider* c = Lookup(obj, child)) out.push_back(c);
  return out;
}

bool PhysicsWorld::Impl::NearestRay(const btVector3& from, const btVector3& to, const RayFilter& filter,
                                    RayHit& hit, CastLine* line) const {
  return NearestRayHit(broadphase_, from, to, kQueryGroup, filter, hit, line, broadphase_.stillStamp());
}

bool PhysicsWorld::Impl::NearestSphere(const btVector3& from, const btVector3& to, btScalar radius,
                                       const RayFilter& filter, RayHit& hit, CastLine* line) const {
  return NearestSphereHit(broadphase_, from, to, radius, kQueryGroup, filter, hit, line, broadphase_.stillStamp());
}

}  // namespace ish
