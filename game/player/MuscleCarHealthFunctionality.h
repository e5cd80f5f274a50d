#pragma once
// Health of enemy war vehicles, gun towers and some enemy robots. At 0 or less the object dies
// for good: a "Vehicle" is replaced by its wreck at once; anything else explodes, goes quiet
// and is removed 2.5 s later.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/Damage.h"

namespace ish {

class AudioSource;
class BoxCollider;

class MuscleCarHealthFunctionality : public Component {
 public:
  float EnemyHealth = 1000;
  Ref<GameObject> HealthCanvas;   ///< hidden at death
  Ref<GameObject> BlastObject;    ///< explosion template
  Ref<GameObject> BlastLocation;  ///< where the explosion appears (unless TowerGun)
  Ref<AudioSource> audioSource;   ///< own source when created, except on a "Vehicle"
  Ref<GameObject> DestructionObjectB;  ///< hidden at death when RobotEnemy
  Ref<BoxCollider> TriggerCollider, BodyCollider;
  bool RobotEnemy = false;  ///< no car driver to stop
  bool TowerGun = false;    ///< the explosion appears at the object itself
  bool Dead = false, once = false, onceDead = false;
  AudioClip BlastSound;
  float LowPitch = 0.8f, HighPitch = 1.2f;  ///< range of the explosion's random pitch
  Ref<GameObject> DestroyedCar;  ///< wreck template for a "Vehicle"

  void Awake() override;

  void ReduceEnemyHealth(float damage);
  // The player's shots, rockets and blasts reach the health through the weapon system's
  // "ApplyDamage" message.
  void ApplyDamage(const DamageRecord& d);
  void PlayExplosionSound();
  void KillEnemy();

  static void Bind(TypeBuilder<MuscleCarHealthFunctionality>& b);

 private:
  void BecomeWreck();
};

}  // namespace ish
