/*
 * The car is either chasing or engaged, and the player entering or leaving its trigger switches
 * between the two through SetEngaged. While chasing, Update sends the navigation agent to
 * TargetPlayer each frame. While engaged, the agent is off and OnTriggerStay turns the car and
 * fires, with CanFire and the delayed NextFireReady pacing the shots.
 */
#include "game/enemies/EnemyCarAI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/enemies/LookAtConstraint.h"
#include "game/gameplay/GameManager.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

ISH_COMPONENT(EnemyCarAI)

void EnemyCarAI::Bind(TypeBuilder<EnemyCarAI>& b) {
  b.Field("OuterCircle", &EnemyCarAI::OuterCircle)
      .Field("CanFire", &EnemyCarAI::CanFire)
      .Field("Navigator", &EnemyCarAI::Navigator)
      .Field("TargetPlayer", &EnemyCarAI::TargetPlayer)
      .Field("NotFoundPlayer", &EnemyCarAI::NotFoundPlayer)
      .Field("EnemyMissileLocation", &EnemyCarAI::EnemyMissileLocation)
      .Field("EnemyMissile", &EnemyCarAI::EnemyMissile)
      .Field("EnemyMissileFireRate", &EnemyCarAI::EnemyMissileFireRate)
      .Field("GunAnimator", &EnemyCarAI::GunAnimator)
      .Field("FrontWheelAnimator", &EnemyCarAI::FrontWheelAnimator)
      .Field("raysound", &EnemyCarAI::raysound)
      .Method("NextFireReady", &EnemyCarAI::NextFireReady)
      .Method("SetTarget", &EnemyCarAI::SetTarget);
}

void EnemyCarAI::Awake() {
  // Replaces any Navigator loaded from data; it is null when the object has no agent, which the
  // later uses check for.
  Navigator = GetComponent<NavMeshAgent>();
  SetTarget();
}

void EnemyCarAI::SetTarget() {
  GameManager* gm = GameManager::instance.get();
  // A snapshot: if the active player changes, the car keeps the old target until SetTarget runs
  // again. With no GameManager the target is null and the car neither chases nor turns.
  TargetPlayer = gm ? gm->activePlayer.get() : nullptr;
}

void EnemyCarAI::Update() {
  NavMeshAgent* nav = Navigator.get();
  GameObject* target = TargetPlayer.get();
  if (nav && nav->isOnNavMesh() && target && target->activeInHierarchy())
    nav->SetDestination(target->transform().position());
}

void EnemyCarAI::SetEngaged(bool engaged) {
  if (NavMeshAgent* nav = Navigator.get()) nav->SetEnabled(!engaged);
  // The wheel animator and the look-at components are switched opposite ways, so the two do not
  // act on the front wheels together.
  if (Animator* wheels = FrontWheelAnimator.get()) {
    wheels->SetEnabled(!engaged);
    Transform& t = wheels->transform();
    for (int i = 0; i < 2; ++i)
      if (Transform* child = t.GetChild(i))
        if (auto* look = child->gameObject()->GetComponent<LookAtConstraint>()) look->SetEnabled(engaged);
  }
}

void EnemyCarAI::OnTriggerEnter(Collider& other) {
  if (other.gameObject()->CompareTag("Player")) SetEngaged(true);
}

void EnemyCarAI::OnTriggerExit(Collider& other) {
  if (other.gameObject()->CompareTag("Player")) SetEngaged(false);
}

void EnemyCarAI::OnTriggerStay(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  if (GameObject* target = TargetPlayer.get()) {
    Vec3 at = target->transform().position();
    // With the car at (0, 1, 0) and the target at (3, 5, 4), it looks at (3, 1, 4).
    at.y = transform().position().y;  // a car turns on its wheels, it does not tip up
    // A target straight above or below leaves no direction to face once the heights are equal.
    if (Distance(at, transform().position()) > 1e-4f) transform().LookAt(at);
  }
  // Everything below belongs to one shot. With the default rate of 2, a player who stays inside
  // the trigger draws one about every two seconds.
  if (!CanFire) return;
  if (Animator* gun = GunAnimator.get()) gun->SetTrigger("FireGun");
  if (GameObject* muzzle = EnemyMissileLocation.get(); muzzle && EnemyMissile)
    PoolManager::Spawn(engine(), EnemyMissile.get(), muzzle->transform().position(), muzzle->transform().rotation());
  else
    engine().log().Error("EnemyCarAI on {}: EnemyMissile and EnemyMissileLocation must be set", gameObject()->Path());
  if (AudioSource* src = GetComponent<AudioSource>(); src && !raysound.name.empty()) src->PlayOneShot(raysound);
  // Reached even when the missile or muzzle is unset, so that error is logged once per interval
  // and not at every call.
  CanFire = false;
  Invoke("NextFireReady", EnemyMissileFireRate);
}

void EnemyCarAI::NextFireReady() { CanFire = true; }

}  // namespace ish
