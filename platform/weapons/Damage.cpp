/*
 * Works out which object a hit belongs to and delivers a damage record to it. A single hit
 * resolves its collider with DamageTarget and passes the result to SendDamage, while a blast
 * collects its targets first and then calls SendDamage for each survivor. IsOwnPart climbs the
 * parents to keep the shooter out of a blast.
 */
#include "platform/weapons/Damage.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/weapons/DamageReceiver.h"

namespace ish {

GameObject* DamageTarget(const Collider& c) {
  if (Rigidbody* rb = c.attachedRigidbody()) return rb->gameObject();
  return c.gameObject();
}

GameObject* ShooterOf(const Component& c, GameObject* set) {
  if (set) return set;
  if (auto* rb = c.gameObject()->GetComponentInParent<Rigidbody>()) return rb->gameObject();
  return c.transform().root().gameObject();
}

bool IsOwnPart(const GameObject* obj, const GameObject* owner) {
  if (!owner) return false;
  for (const GameObject* g = obj; g; g = g->parent())
    if (g == owner) return true;
  return false;
}

namespace {
// The by-name method "ApplyDamage" taking a record, searched through the type's bases.
const MethodInfo* RecordReceiver(const TypeInfo* t) {
  // The walk starts at the most derived type, so its own binding wins over one inherited from a
  // base.
  for (; t; t = t->Base())
    for (auto& m : t->methods)
      if (m.name == "ApplyDamage" && m.params.size() == 1 && m.params[0] == ArgKind::Other) return &m;
  return nullptr;
}
}  // namespace

void SendDamage(GameObject& target, const DamageRecord& d) {
  // A receiver may destroy the target, so this handle is tested before each component is called.
  Ref<GameObject> keep(&target);
  // Receivers built on DamageReceiver are called directly (no boxing of the record per hit);
  // any other component binding ApplyDamage(DamageRecord) gets the same call by name.
  const auto& comps = target.components();
  for (size_t i = 0; i < comps.size() && keep; ++i) {
    Component* c = comps[i].get();
    if (!c || !c->type() || target.engine().IsDoomed(c)) continue;
    if (auto* r = dynamic_cast<DamageReceiver*>(c)) {
      r->ApplyDamage(d);
      continue;
    }
    if (const MethodInfo* m = RecordReceiver(c->type())) m->call(*c, Arg::Other(d));
  }
}

int BlastDamage(Engine& engine, Vec3 center, float radius, float force, const DamageRecord& d,
                const GameObject* skip, std::vector<GameObject*>& hit) {
  hit.clear();
  PhysicsWorld* physics = PhysicsOf(engine);
  if (!physics || radius <= 0) return 0;
  const GameObject* owner = d.Owner.get();
  for (Collider* c : physics->OverlapSphere(center, radius)) {
    Rigidbody* rb = c->attachedRigidbody();
    if (!rb || c->isTrigger) continue;
    GameObject* g = rb->gameObject();
    // A body with three colliders in the sphere turns up three times but is listed once.
    if (g == skip || IsOwnPart(g, owner) || std::find(hit.begin(), hit.end(), g) != hit.end()) continue;
    hit.push_back(g);
  }
  // Damage starts only after the query has been walked, because receivers can switch objects off.
  // The push comes before the damage for the same reason.
  for (GameObject* g : hit) {
    Ref<GameObject> alive(g);
    if (force > 0)
      if (auto* rb = g->GetComponent<Rigidbody>(); rb && !rb->isKinematic)
        rb->AddExplosionForce(force, center, radius, 1.0f, ForceMode::Impulse);
    if (alive) SendDamage(*g, d);
  }
  return static_cast<int>(hit.size());
}

}  // namespace ish
