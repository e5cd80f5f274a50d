#pragma once
// An enemy car: drives at the player along the navigation mesh; with the player inside its
// trigger it stops, faces them and fires a missile every EnemyMissileFireRate seconds.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Animator;
class NavMeshAgent;

class EnemyCarAI : public Component {
 public:
  bool OuterCircle = true;
  bool CanFire = true;                 ///< a missile may be fired now
  Ref<NavMeshAgent> Navigator;         ///< the car's own agent, taken when created
  Ref<GameObject> TargetPlayer;        ///< chased and faced; the active player form when created
  bool NotFoundPlayer = true;
  Ref<GameObject> EnemyMissileLocation;  ///< muzzle
  Ref<GameObject> EnemyMissile;        ///< template of one missile
  float EnemyMissileFireRate = 2;      ///< seconds between two shots
  Ref<Animator> GunAnimator;           ///< gets the trigger "FireGun" per shot
  Ref<Animator> FrontWheelAnimator;    ///< its object's children 0 and 1 carry look-at components
  AudioClip raysound;                  ///< played once per shot

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void NextFireReady();
  void SetTarget();

  static void Bind(TypeBuilder<EnemyCarAI>& b);

 private:
  void SetEngaged(bool engaged);
};

}  // namespace ish
