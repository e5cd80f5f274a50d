/*
 * Hits at once along a ray instead of sending out a projectile. Shoot walks the ray's hits to the
 * first solid one that isn't part of the shooter or the weapon, pushes and damages what it belongs
 * to, and leaves an effect there. It then draws the tracer to the end point, and Update switches
 * the tracer off when its time has passed.
 */
#include "platform/weapons/RayWeapon.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "platform/weapons/Damage.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

void RayWeapon::Bind(TypeBuilder<RayWeapon>& b) {
  b.Base<Weapon>()
      .Field("damage", &RayWeapon::damage)
      .Field("range", &RayWeapon::range)
      .Field("hitForce", &RayWeapon::hitForce)
      .Field("hitLayers", &RayWeapon::hitLayers)
      .Field("tracer", &RayWeapon::tracer)
      .Field("tracerTime", &RayWeapon::tracerTime)
      .Field("impactEffect", &RayWeapon::impactEffect)
      .Field("effectLifetime", &RayWeapon::effectLifetime);
}
ISH_COMPONENT(RayWeapon)

void RayWeapon::Update() {
  if (LineRenderer* t = tracer.get(); t && t->enabled() && time().time >= tracerUntil_) t->SetEnabled(false);
}

void RayWeapon::Shoot(Vec3 origin, Vec3 direction, GameObject* owner, bool) {
  // This is the end point of a miss; it is `range` metres away only if `direction` has unit
  // length.
  lastEnd_ = origin + direction * range;
  lastHit_ = nullptr;
  const RaycastHit* hit = nullptr;
  std::vector<RaycastHit> hits;
  if (PhysicsWorld* physics = PhysicsOf(engine())) hits = physics->RaycastAll(origin, direction, range, hitLayers.value);
  for (const RaycastHit& h : hits) {
    // The weapon is tested as well as the owner, since it need not sit below the owner in the
    // hierarchy.
    if (h.collider->isTrigger || IsOwnPart(h.collider->gameObject(), owner) ||
        IsOwnPart(h.collider->gameObject(), gameObject()))
      continue;
    hit = &h;
    break;
  }
  if (hit) {
    lastEnd_ = hit->point;
    GameObject* target = DamageTarget(*hit->collider);
    lastHit_ = target;
    // The push goes before the damage, which may switch the object off.
    if (hitForce > 0)
      if (Rigidbody* rb = hit->collider->attachedRigidbody(); rb && !rb->isKinematic)
        rb->AddForce(direction * hitForce, ForceMode::Impulse);
    SendDamage(*target, DamageRecord{damage, owner});
    if (GameObject* fx = impactEffect.get())
      PoolManager::SpawnTimed(engine(), fx, hit->point, Quat::LookRotation(hit->normal), effectLifetime);
  }
  if (LineRenderer* t = tracer.get()) {
    if (t->positionCount() != 2) t->SetPositionCount(2);
    t->useWorldSpace = true;
    t->SetPosition(0, origin);
    t->SetPosition(1, lastEnd_);
    t->SetEnabled(true);
    tracerUntil_ = time().time + tracerTime;
  }
}

}  // namespace ish
