/*
 * Flies a shot forward each physics step and spends it on the first thing it may hit. OnEnable
 * clears the state of the last flight, then Launch sets owner, heading and speed. FixedUpdate
 * deals first with a hit noted by OnTriggerEnter, then with age, steering and a ray over the
 * coming step. Both kinds of hit end in Impact, and spent_ stops further steps once the shot is
 * done.
 */
#include "platform/weapons/Projectile.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/weapons/Damage.h"
#include "platform/weapons/PoolManager.h"
#include "platform/weapons/TargetScan.h"

namespace ish {

void Projectile::Bind(TypeBuilder<Projectile>& b) {
  b.Field("speed", &Projectile::speed)
      .Field("lifetime", &Projectile::lifetime)
      .Field("damage", &Projectile::damage)
      .Field("blastRadius", &Projectile::blastRadius)
      .Field("blastForce", &Projectile::blastForce)
      .Field("targetTags", &Projectile::targetTags)
      .Field("homingAngle", &Projectile::homingAngle)
      .Field("homingRange", &Projectile::homingRange)
      .Field("turnRate", &Projectile::turnRate)
      .Field("impactEffect", &Projectile::impactEffect)
      .Field("effectLifetime", &Projectile::effectLifetime)
      .Method("homing", &Projectile::homing);
}
ISH_COMPONENT(Projectile)

void Projectile::OnEnable() {
  spent_ = false;
  hasHit_ = false;
  target_ = nullptr;
  homing_ = false;
  launchedAt_ = time().time;
  heading_ = transform().forward();
}

void Projectile::Launch(GameObject* owner, Vec3 direction, bool homing) {
  owner_ = owner;
  heading_ = direction.Normalized();
  if (heading_ == Vec3{}) heading_ = transform().forward();
  homing_ = homing && !targetTags.empty();
  launchedAt_ = time().time;
  transform().SetRotation(Quat::LookRotation(heading_));
  if (auto* rb = GetComponent<Rigidbody>()) rb->velocity = heading_ * speed;
}

bool Projectile::Ignores(const Collider& c) const {
  return c.isTrigger || IsOwnPart(c.gameObject(), gameObject()) || IsOwnPart(c.gameObject(), owner_.get());
}

GameObject* Projectile::FindTarget() const {
  if (targetTags.empty()) return nullptr;
  Vec3 pos = transform().position();
  // With a homingAngle of 45 the cosine is about 0.707, so a target 10 m away must lie at least
  // 7.07 m along the heading. This needs heading_ at unit length.
  float cosCone = std::cos(homingAngle * kDeg2Rad);
  // Distances are compared squared; `best` starts at the range and shrinks to the nearest target
  // found so far.
  float best = homingRange * homingRange;
  GameObject* found = nullptr;
  const GameObject* owner = owner_.get();
  for (GameObject* g : TaggedObjects(engine(), targetTags)) {
    if (!g->activeInHierarchy() || IsOwnPart(g, owner)) continue;
    Vec3 to = g->transform().position() - pos;
    float d2 = to.SqrMagnitude();
    if (d2 > best || d2 < 1e-8f) continue;
    if (Dot(to, heading_) < cosCone * std::sqrt(d2)) continue;  // outside the cone
    best = d2;
    found = g;
  }
  return found;
}

void Projectile::Steer(float dt) {
  // The search runs anew each step, so the shot can change targets, or lose its target and fly on.
  GameObject* t = FindTarget();
  target_ = t;
  if (!t) return;
  Vec3 want = (t->transform().position() - transform().position()).Normalized();
  Quat now = Quat::LookRotation(heading_);
  // A turnRate of 180 with a step of 0.02 s allows 3.6 degrees.
  Quat turned = Quat::RotateTowards(now, Quat::LookRotation(want), turnRate * dt);
  heading_ = (turned * Vec3::Forward()).Normalized();
  transform().SetRotation(turned);
  if (auto* rb = GetComponent<Rigidbody>()) {
    float v = rb->velocity.Magnitude();
    rb->velocity = heading_ * (v > 0 ? v : static_cast<float>(speed));
  }
}

void Projectile::FixedUpdate() {
  if (spent_) return;
  if (hasHit_) {
    hasHit_ = false;
    Impact(pendingHit_.get(), pendingPoint_);
    return;
  }
  float dt = time().fixedDeltaTime;
  // The small tolerance keeps rounding in the summed time from adding one more step.
  if (time().time - launchedAt_ >= lifetime - 1e-6) {
    spent_ = true;
    PoolManager::Despawn(gameObject());
    return;
  }
  if (homing_) Steer(dt);
  auto* rb = GetComponent<Rigidbody>();
  Vec3 vel = rb ? rb->velocity : heading_ * speed;
  if (rb && !homing_ && rb->useGravity && vel.SqrMagnitude() > 1e-6f) {
    heading_ = vel.Normalized();
    transform().SetRotation(Quat::LookRotation(heading_));
  }
  // At 40 m/s and a step of 0.02 s the ray is 0.8 m long.
  float dist = vel.Magnitude() * dt;
  Vec3 pos = transform().position();
  if (PhysicsWorld* physics = PhysicsOf(engine()); physics && dist > 0) {
    for (const RaycastHit& h : physics->RaycastAll(pos, vel, dist)) {
      if (Ignores(*h.collider)) continue;
      // Taking the first accepted hit relies on RaycastAll listing the nearest first.
      Impact(DamageTarget(*h.collider), h.point);
      return;
    }
  }
  if (!rb) transform().SetPosition(pos + vel * dt);  // a shot without a body flies by itself
}

void Projectile::OnTriggerEnter(Collider& other) {
  // Something ran into the shot: handled at its next step, out of the physics callbacks.
  if (spent_ || hasHit_ || Ignores(other)) return;
  hasHit_ = true;
  pendingHit_ = DamageTarget(other);
  pendingPoint_ = transform().position();
}

void Projectile::Impact(GameObject* hit, Vec3 point) {
  // Set before damage goes out, so triggers met meanwhile are refused.
  spent_ = true;
  DamageRecord d{damage, owner_};
  bool reached = false;
  if (blastRadius > 0) {
    BlastDamage(engine(), point, blastRadius, blastForce, d, gameObject(), blastHits_);
    // The struck object takes the damage once: the blast may have reached it already, but a blast
    // skips objects without a body, which then get it directly below.
    for (GameObject* g : blastHits_) reached = reached || g == hit;
  }
  if (hit && !reached && !IsOwnPart(hit, owner_.get())) SendDamage(*hit, d);
  if (GameObject* fx = impactEffect.get())
    PoolManager::SpawnTimed(engine(), fx, point, Quat::LookRotation(heading_ * -1.0f), effectLifetime);
  PoolManager::Despawn(gameObject());
}

}  // namespace ish
