#pragma once
// The dragon the robot rides: it walks on the third-person controller and takes off on the
// helicopter controller. Taking off spawns one flying enemy and hides the exit button (the
// dragon is left only on the ground); landing, and every enabling, brings back walking.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Animator;
class AudioSource;
class HeliController;
class HeliKeyPanel;
class Rigidbody;
class ThirdPersonCharacter;
class ThirdPersonUserControl;
class TurretFire;

class DragonFlyController : public Component {
 public:
  Ref<Animator> dragonanim;  ///< layer 1 flight, layer 2 ground fire; bool "Fly"
  Ref<Rigidbody> dragonrigidbody;
  Ref<ThirdPersonUserControl> vinput;
  Ref<ThirdPersonCharacter> vcontroller;
  Ref<HeliController> flightcontroller;
  Ref<HeliKeyPanel> helicontrolpanel;
  Ref<GameObject> flyButton;
  std::vector<Ref<GameObject>> flycontrol;  ///< shown only in flight
  Ref<TurretFire> fire;
  Ref<GameObject> groundfire, Flyfire;
  Ref<AudioSource> walksource, dragonsource, dragonflysource;
  AudioClip walksound, dragonroar, dragonfly;
  Ref<GameObject> dragonflycam, dragonwalkcam, trackpad, exitbtn;

  void FlyingDragon();
  void WalkDragon();
  void GroundAttack();
  void GroundAttack_2();
  void UnWeightLayer();
  void pointdownfire();
  void pointup();
  void DragonWalk();
  void DragonFly();

  void Awake() override;
  void OnEnable() override { WalkDragon(); }

  static void Bind(TypeBuilder<DragonFlyController>& b);

 private:
  void SwitchControllers(bool flying);
};

}  // namespace ish
