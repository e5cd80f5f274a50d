#pragma once
// The physics module: steps the simulation once per fixed step, writes bodies back to their
// objects, reports triggers and contacts, and answers ray casts and overlaps.
//   auto* physics = engine().GetModule<PhysicsWorld>();
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Module.h"
#include "engine/physics/CastLine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"

namespace ish {

class Collider;
class Engine;
class GameObject;
class Rigidbody;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject() const;  // null when nothing was hit
  Transform* transform() const;
};

class PhysicsWorld : public Module {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  Vec3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;  ///< ray casts and overlaps see trigger colliders

  // Nearest hit along the ray within maxDistance on the masked layers. Disabled colliders
  // and inactive objects are never hit.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
               int layerMask = LayerMask::kEverything) const;
  // The same with what `line` keeps of the still shapes along it (CastLine.h).
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask, CastLine& line) const;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
               int layerMask = LayerMask::kEverything) const {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
  }
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
               int layerMask = LayerMask::kEverything) const {
    RaycastHit h;
    return Raycast(origin, direction, h, maxDistance, layerMask);
  }
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                     int layerMask = LayerMask::kEverything) const;
  // Every collider shape touching the sphere, once each.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                       int layerMask = LayerMask::kEverything) const;

  void FixedStep(Engine&) override;
  // Pairs of shapes whose boxes overlap in Bullet's broadphase now, for side-by-side
  // measurements (each pair costs a narrow test per step).
  int broadphasePairs() const;

  // ---- used by colliders and bodies ----
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void RebuildCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  // Applies a body's changed fields to the simulation now (teleports, velocity changes).
  void SyncBody(Rigidbody& rb);
  Engine& engine() const { return engine_; }

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  bool Cast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask, CastLine* line) const;
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

// The world of a component's engine, or null (a warning, once) when the module is missing.
PhysicsWorld* PhysicsOf(Engine& engine);

}  // namespace ish
