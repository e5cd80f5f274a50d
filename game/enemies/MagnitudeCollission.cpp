/*
 * Handles each collision by the other object's tag: Enemy and TrafficCar take damage only above
 * kMinSpeed, while Car is held at any speed until OnCollisionExit releases it. The truck flag
 * concerns only the enable and disable callbacks, which switch the buttons.
 */
#include "game/enemies/MagnitudeCollission.h"

#include "engine/physics/Collision.h"
#include "game/enemies/CityCarHold.h"
#include "game/enemies/DamageManager.h"
#include "game/enemies/EnemyFireGroundedRobot.h"

namespace ish {

ISH_COMPONENT(MagnitudeCollission)

void MagnitudeCollission::Bind(TypeBuilder<MagnitudeCollission>& b) {
  b.Field("camera", &MagnitudeCollission::camera)
      .Field("truck", &MagnitudeCollission::truck)
      .Field("nosParticle", &MagnitudeCollission::nosParticle)
      .Field("btn", &MagnitudeCollission::btn);
}

namespace {
void ShowAll(const std::vector<Ref<GameObject>>& objs, bool on) {
  for (auto& o : objs)
    if (GameObject* g = o.get()) g->SetActive(on);
}

}  // namespace

void MagnitudeCollission::OnEnable() {
  if (truck) ShowAll(btn, false);
}

void MagnitudeCollission::OnDisable() {
  if (truck) ShowAll(btn, true);
}

void MagnitudeCollission::OnCollisionEnter(const Collision& c) {
  GameObject* g = c.gameObject;
  if (!g) return;
  // The raw pointer could dangle once a damage call has ended the object, so g is read again from
  // this reference after each one.
  Ref<GameObject> hit = g;  // a hit may end it
  // Strictly greater: a contact at exactly 0.5 does no damage.
  bool hard = c.relativeVelocity.Magnitude() > kMinSpeed;
  if (g->CompareTag("Enemy") && hard)
    if (auto* robot = g->GetComponent<EnemyFireGroundedRobot>()) robot->ReduceEnemyHealth(kRobotDamage);
  g = hit.get();
  if (g && g->CompareTag("TrafficCar") && hard)
    if (auto* receiver = g->GetComponent<DamageManager>()) receiver->ApplyDamage(kTrafficDamage);
  g = hit.get();
  if (g && g->CompareTag("Car")) HoldCityCar(*g, true);
}

void MagnitudeCollission::OnCollisionExit(const Collision& c) {
  if (c.gameObject && c.gameObject->CompareTag("Car")) HoldCityCar(*c.gameObject, false);
}

}  // namespace ish
