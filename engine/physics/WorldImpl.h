#pragma once
// Private to the physics module: the Bullet world behind PhysicsWorld.
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/ContactAlgorithms.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PairDispatch.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/SolverRows.h"
#include "engine/physics/StampedBroadphase.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace ish {

struct CastLine;
struct RayFilter;
struct RayHit;

struct PhysicsWorld::Impl {
 public:
  // Bullet filter bit for queries: triggers answer queries but make no pairs in the world.
  static constexpr int kQueryGroup = 64;
  // Filter bit of triggers that ride on a body (missiles): they pair with everything.
  static constexpr int kBodyTriggerGroup = 128;
  // Below this speed (m/s, rad/s) for two seconds a dynamic body sleeps.
  static constexpr float kSleepSpeed = 0.05f;
  // Filter bit of mesh colliders that follow a body.
  static constexpr int kBodyMeshGroup = 256;

  explicit Impl(PhysicsWorld& owner);
  ~Impl();
  void Clear();

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void PushBody(BodyRecord& rec);
  void Step(float dt);

  // Asked for every point of every pair at each step: inline.
  Collider* Lookup(const btCollisionObject* obj, int child) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kUserCollider) return static_cast<ColliderBody*>(obj->getUserPointer())->collider;
    if (obj->getUserIndex() == kUserBody) {
      auto* rec = static_cast<BodyRecord*>(obj->getUserPointer());
      if (rec->children.empty()) return nullptr;
      if (child < 0 || size_t(child) >= rec->children.size()) child = 0;
      return rec->children[child]->collider;
    }
    return nullptr;
  }
  static bool Visible(const Collider* c, LayerMask mask, bool hitTriggers);
  // The body a collider moves with: its compound's, or the one above a following shape.
  static Rigidbody* BodyOf(const Collider* c);
  // Nearest hit along from -> to that `filter` lets count, for a query (see RayWalk.h).
  // With `line`, the still shapes are looked at through what it keeps (Casts.h).
  bool NearestRay(const btVector3& from, const btVector3& to, const RayFilter& filter, RayHit& hit,
                  CastLine* line = nullptr) const;
  // The same for a sphere of `radius` swept from -> to (its centre's path).
  bool NearestSphere(const btVector3& from, const btVector3& to, btScalar radius, const RayFilter& filter,
                     RayHit& hit, CastLine* line = nullptr) const;
  // Colliders whose shapes touch `probe` (which need not be in the world).
  std::vector<Collider*> Touching(const btCollisionObject& probe, int mask) const;

  // Walked by handle slot, never by address: the same game adds, moves and rebuilds its bodies
  // in the same order in every run, so a replay repeats it to the bit.
  struct SlotOrder {
    bool operator()(const Collider* a, const Collider* b) const;
    bool operator()(const Rigidbody* a, const Rigidbody* b) const;
  };
  std::map<Collider*, std::unique_ptr<ColliderBody>, SlotOrder> colliders;
  std::map<Rigidbody*, std::unique_ptr<BodyRecord>, SlotOrder> bodies;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  // False: a single shape off a body's origin always goes through a compound, the way the
  // plain shape is measured against.
  bool plainOffCentre = true;
  // Off: Bullet's general pair tests for the pairs met from then on, to measure ours against.
  void ExactPairTests(bool on) { contactAlgorithms_.Use(on); }

 private:
  struct Event {
    enum Kind : uint32_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit } kind;
    uint32_t collision;  // for contacts: in collisions_, as seen by `self`
    Ref<Collider> self, other;
    uint32_t seq;  // its place among all the step's events, those nobody hears included
  };
  using Pair = std::pair<Collider*, Collider*>;
  // Pairs by handle slot too, so touches are reported in the same order in every run.
  static bool Before(const Collider* a, const Collider* b) { return SlotOrder{}(a, b); }
  // The pair's handle slots, first in the high half: slots are unique among live objects, so
  // ordered as the pairs themselves by slot, and compared at once.
  static uint64_t SlotsOf(const Collider* a, const Collider* b);
  struct Overlap {
    uint64_t slots;
    Pair key;  // (trigger, other)
  };
  // The step's trigger events in order, two per overlap (each side as self): enters and stays
  // over `now`, then exits of the pairs of `before` that are gone. `emit(kind, pair, seq)`.
  template <class Emit>
  static void TriggerEvents(const std::vector<Overlap>& now, const std::vector<Overlap>& before, Emit&& emit);
  // A contact point of this step, seen by the older collider of its pair.
  struct Point {
    Vec3 point, normal;
  };
  // Points of one manifold in a row that belong to one pair (older, newer): read from the
  // manifold again only when the touch is new (a manifold between two single shapes), or
  // copied to points_ (a body of several shapes, whose points may belong to different pairs).
  struct Run {
    uint64_t slots;  // the pair's handle slots, first in the high half: the sort key
    size_t seq;      // arrival order: its place in runs_
    Pair key;
    Vec3 at;         // the first point
    const btPersistentManifold* manifold;  // null: the points are in points_
    bool swap;       // the manifold's first object is the pair's second collider
    size_t first, count;  // in points_
  };
  struct RunKey {
    uint64_t slots;
    size_t seq;  // the run's place in runs_
  };
  // A touching pair: relative velocity as seen by the first collider, and (this step only)
  // its runs, where they are in runOrder_.
  struct Touch {
    Pair key;
    uint64_t slots;
    Vec3 relA;
    size_t run = 0, runs = 0;
  };
  static constexpr float kTouchDistance = 0.01f;

  void BuildShape(ColliderBody& cb);
  void Home(ColliderBody& cb);
  void MakeStandalone(ColliderBody& cb);
  void RebuildCompound(BodyRecord& rec);
  void ConfigureBody(BodyRecord& rec);
  // Physics may turn the body: it is dynamic with some rotation free.
  static bool Turns(const Rigidbody& rb);
  // Where the Bullet body goes for an object at p, q.
  static btTransform BodyPose(BodyRecord& rec, Vec3 p, Quat q);
  // A dynamic body moved by code since the last step: the Bullet body goes there too.
  [[gnu::noinline]] void Place(BodyRecord& rec, Vec3 p, Quat q);
  // The follow pass over `list`: each shape placed where its object is now, if it moved.
  void FollowStandalone(const std::vector<ColliderBody*>& list);
  [[gnu::noinline]] void FollowPosed(ColliderBody& cb, const Transform& t);
  void KeepAwake(ColliderBody& cb, bool moved);
  void RefreshEdited();
  void ReadBack(BodyRecord& rec);
  void DetectPairs(std::vector<Event>& events);
  // The tight box of a shape (a compound's child when `index` names one) where it is now.
  // Returns the shape's record, null where the point names no shape of ours.
  ColliderBody* ShapeBox(const btCollisionObject* o, int index, btVector3& lo, btVector3& hi);
  // ShapeBox's box made now (of the compound's child `child`, or the whole shape when -1), kept in cb.
  void BoxNow(const btCollisionObject* o, int child, ColliderBody* cb, btVector3& lo, btVector3& hi);
  // The step's walks go over flat copies of the two maps, in the same slot order, made
  // again only after something joined or left.
  void RefreshLists();
  void ForgetPairs(Collider* c);
  void Deliver(const std::vector<Event>& events);
  void DeliverOne(const Event& e, std::vector<Ref<Component>>& comps);
  // The kHears* bits of the components on a collider's object and its body's, kept with the
  // collider while the tree is at version `tree`.
  static uint32_t HooksOf(const Collider* c, uint64_t tree);
  static uint32_t FindHooks(const Collider* c, uint64_t tree);
  // A handle to a collider of the step's overlaps, while Deliver runs: one that left the world
  // since (and so may be gone) by the handle taken as it left.
  Ref<Collider> DeliveredRef(Collider* c) const;
  void NoteLeaving(Collider& c);
  void Rehome(Rigidbody& rb);
  Vec3 VelocityOf(const Collider* c, Vec3 point, uint64_t tree) const;

  PhysicsWorld& owner_;
  // Pools for contact manifolds and pair algorithms, filled in advance: Bullet's 4 096 of each
  // took over 4 MB of every game's memory, where a level keeps under a hundred pairs. Past the
  // pool Bullet allocates one by one, so a busier world only costs a little time.
  static btDefaultCollisionConstructionInfo Pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    info.m_customCollisionAlgorithmMaxElementSize = ContactAlgorithms::MaxSize();
    return info;
  }
  btDefaultCollisionConfiguration config_{Pools()};
  PairDispatcher dispatcher_{&config_};
  ContactAlgorithms contactAlgorithms_{dispatcher_, config_};
  StampedBroadphase broadphase_;
  PairFilter pairFilter_;
  RowSolver solver_;
  // Sorted by slots, no repeats. Each step builds the new lists in the spare ones and
  // swaps, so no step allocates once the lists have grown.
  std::vector<Overlap> triggers_, overlapsNow_;
  std::vector<Touch> contacts_, touchesNow_;  // (older, newer)
  std::vector<Point> points_;
  std::vector<Run> runs_;  // in arrival order
  std::vector<RunKey> runOrder_;  // runs_ by the pair's slots, then arrival
  // The slots of the step's overlaps and runs as found, before sorting; and whether an overlap
  // has been forgotten since (triggers_ then no longer what they sorted to).
  std::vector<uint64_t> overlapSlots_, runSlots_;
  bool overlapsForgotten_ = true;
  std::vector<Event> events_;  // kept between steps for its storage
  std::vector<Event> allEvents_;  // Deliver's, when it must make every event after all
  uint64_t pairsTree_ = 0;  // the tree version the step's events were sorted by
  uint64_t worldVersion_ = 0;  // counts colliders and bodies joining and leaving
  uint32_t triggerEvents_ = 0;  // the step's, heard or not
  // While Deliver runs: the step's overlaps as they were should a callback change triggers_, and
  // the colliders that left the world with their handles.
  bool delivering_ = false, overlapsKept_ = false;
  std::vector<Overlap> deliveredOverlaps_;
  std::vector<std::pair<const Collider*, Ref<Collider>>> left_;
  std::vector<Collision> collisions_;  // the contacts' events'; most steps have none
  std::vector<Ref<Component>> listeners_;  // Deliver's, kept for its storage
  std::vector<ColliderBody*> colliderList_, standaloneList_, ridingList_;  // all; own objects; those on bodies
  std::vector<BodyRecord*> bodyList_;
  bool listsStale_ = true;
  PoseTree poses_;  // the standalone shapes' pose sources
  uint64_t steps_ = 1;  // numbers the steps, for boxes kept within one
  Vec3 gravityInWorld_;  // as last given to Bullet by the step
  bool gravitySet_ = false;
  float dt_ = 0.02f;
};

}  // namespace ish
