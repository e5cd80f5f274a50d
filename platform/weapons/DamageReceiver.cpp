/*
 * Counts hit points down and retires the object when they run out. Both ApplyDamage overloads end
 * in Dead at zero or below, which returns the object to its pool or switches it off. When it comes
 * back, OnEnable restores the points noted in Awake.
 */
#include "platform/weapons/DamageReceiver.h"

#include "engine/core/Engine.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

void DamageReceiver::Bind(TypeBuilder<DamageReceiver>& b) {
  b.Field("HP", &DamageReceiver::HP)
      .Field("objPool", &DamageReceiver::objPool)
      .Field("LatestHit", &DamageReceiver::LatestHit)
      .Method("ApplyDamage", static_cast<void (DamageReceiver::*)(const DamageRecord&)>(&DamageReceiver::ApplyDamage))
      .Method("ApplyDamage", static_cast<void (DamageReceiver::*)(int)>(&DamageReceiver::ApplyDamage))
      .Method("Dead", &DamageReceiver::Dead);
}
ISH_COMPONENT(DamageReceiver)

void DamageReceiver::Awake() {
  objPool = GetComponent<ObjectPool>();
  fullHP_ = HP;
}

// A receiver set up with negative HP has no positive fullHP_, so it is not refilled and goes on
// ignoring damage.
void DamageReceiver::OnEnable() {
  // A car that died and came back out of the pool is whole again.
  if (HP <= 0 && fullHP_ > 0) HP = fullHP_;
}

void DamageReceiver::ApplyDamage(const DamageRecord& d) {
  if (HP < 0) return;
  LatestHit = d.Owner;
  HP -= d.Damage;
  if (HP <= 0) Dead();
}

void DamageReceiver::ApplyDamage(int damage) {
  if (HP < 0) return;
  HP -= damage;
  if (HP <= 0) Dead();
}

void DamageReceiver::Dead() {
  GameObject* g = gameObject();
  if (ObjectPool* p = objPool.get()) p->Release();
  else g->SetActive(false);
  g->SendMessage("OnDead", {}, false);
}

}  // namespace ish
