/*
 * Two damage receivers for traffic cars. Both pass a hit on to DamageReceiver only while the car
 * is in play, and both override Dead to spawn the effect and wreck, pay, and then release the car
 * to its pool or switch it off. They differ in when they pay and in that DamageManager_TrafficCar
 * restores its HP.
 */
#include "game/enemies/DamageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "game/gameplay/UIManager.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

ISH_COMPONENT(DamageManager)
ISH_COMPONENT(DamageManager_TrafficCar)

void DamageManager::Bind(TypeBuilder<DamageManager>& b) {
  b.Base<DamageReceiver>()
      .Field("Effect", &DamageManager::Effect)
      .Field("destroyedvehicle", &DamageManager::destroyedvehicle);
}

void DamageManager_TrafficCar::Bind(TypeBuilder<DamageManager_TrafficCar>& b) {
  b.Base<DamageReceiver>()
      .Field("Effect", &DamageManager_TrafficCar::Effect)
      .Field("destroyedvehicle", &DamageManager_TrafficCar::destroyedvehicle);
}

namespace {
// Two tests, because a car marked for destruction can still be active until the frame ends.
bool Gone(const Component& c) { return !c.gameObject()->activeInHierarchy() || c.engine().IsDoomed(&c); }

void Spawn(Component& c, GameObject* effect, GameObject* wreck) {
  Vec3 at = c.transform().position();
  Quat rot = c.transform().rotation();
  PoolManager::Spawn(c.engine(), effect, at, rot);
  if (wreck) c.engine().Instantiate(wreck, at, rot);
}

void Pay(const Component& c, int points) {
  if (UIManager* ui = Need(UIManager::instance, c, "UIManager")) ui->AddToReward(points, false);
}
}  // namespace

bool DamageManager::OutOfPlay() const { return Gone(*this); }

void DamageManager::ApplyDamage(const DamageRecord& d) {
  if (!OutOfPlay()) DamageReceiver::ApplyDamage(d);
}

void DamageManager::ApplyDamage(int damage) {
  if (!OutOfPlay()) DamageReceiver::ApplyDamage(damage);
}

void DamageManager::Dead() {
  if (Effect) Spawn(*this, Effect.get(), destroyedvehicle.get());
  // Only a car without a pool pays and is switched off here; a pooled one is just handed back.
  if (ObjectPool* pool = objPool.get()) {
    pool->Release();
  } else {
    Pay(*this, 50);
    gameObject()->SetActive(false);
  }
  gameObject()->SendMessage("OnDead", {}, false);
}

void DamageManager_TrafficCar::Awake() {
  // The base goes first, so temphp takes HP as it stands after the base's own set-up.
  DamageReceiver::Awake();
  temphp = HP;
}

// A car coming back from its pool starts whole again. This relies on Awake having run before, as
// temphp would otherwise still be its default of 100.
void DamageManager_TrafficCar::OnEnable() { HP = temphp; }

void DamageManager_TrafficCar::ApplyDamage(const DamageRecord& d) {
  if (!Gone(*this)) DamageReceiver::ApplyDamage(d);
}

void DamageManager_TrafficCar::ApplyDamage(int damage) {
  if (!Gone(*this)) DamageReceiver::ApplyDamage(damage);
}

void DamageManager_TrafficCar::Dead() {
  // Paid before the pool is looked at, so pooled cars pay as well.
  Pay(*this, 100);
  if (Effect) {
    // This only logs: the effect is still spawned, and Spawn skips a null wreck.
    if (!destroyedvehicle)
      engine().log().Error("DamageManager_TrafficCar on {}: destroyedvehicle must be set with Effect", gameObject()->Path());
    Spawn(*this, Effect.get(), destroyedvehicle.get());
  }
  if (ObjectPool* pool = objPool.get()) {
    pool->Release();
  } else {
    HP = temphp;
    gameObject()->SetActive(false);
  }
  gameObject()->SendMessage("OnDead", {}, false);
}

}  // namespace ish
