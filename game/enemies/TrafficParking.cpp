/*
 * Keeps one car per child marker, with bays_[i] belonging to child i. Start fills every bay, and
 * Update watches for cars that are gone or inactive and calls Park again after the delay.
 */
#include "game/enemies/TrafficParking.h"

#include "engine/core/Engine.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

ISH_COMPONENT(TrafficParking)

void TrafficParking::Bind(TypeBuilder<TrafficParking>& b) {
  b.Field("car", &TrafficParking::car).Field("refill", &TrafficParking::refill);
}

void TrafficParking::Park(size_t bay) {
  Transform* marker = transform().GetChild(static_cast<int>(bay));
  if (!marker) return;
  bays_[bay].parked = PoolManager::Spawn(engine(), car.get(), marker->position(), marker->rotation());
  bays_[bay].emptySince = -1;
}

void TrafficParking::Start() {
  if (!car) {
    engine().log().Error("TrafficParking on {}: car must be set", gameObject()->Path());
    // bays_ stays empty, so Update has nothing to refill.
    return;
  }
  bays_.assign(static_cast<size_t>(transform().childCount()), Bay{});
  for (size_t i = 0; i < bays_.size(); ++i) Park(i);
}

void TrafficParking::Update() {
  if (refill <= 0) return;
  double now = time().time;
  for (size_t i = 0; i < bays_.size(); ++i) {
    Bay& b = bays_[i];
    GameObject* g = b.parked.get();
    if (g && g->activeSelf()) continue;
    b.parked = nullptr;  // a pooled car may be handed out again elsewhere: it is no longer ours
    // The first frame only notes the time: with refill at 20, a bay found empty at 100 is filled
    // in the first frame at or after 120.
    if (b.emptySince < 0) b.emptySince = now;
    else if (now - b.emptySince >= refill) Park(i);
  }
}

}  // namespace ish
