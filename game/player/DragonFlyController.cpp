/*
 * Switches a dragon between walking and flying and plays its attacks and sounds. WalkDragon and
 * FlyingDragon are mirror images: each sets the animator, rigidbody, controllers, buttons and
 * cameras for its state, and isDragonFly in GameManager records which one holds. Turret fire runs
 * between pointdownfire and pointup, apart from the attack animations. References left unset are
 * skipped, so a dragon may lack some of these parts.
 */
#include "game/player/DragonFlyController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/character/ThirdPersonUserControl.h"
#include "platform/flight/HeliController.h"
#include "platform/flight/HeliKeyPanel.h"
#include "platform/weapons/TurretFire.h"

namespace ish {

ISH_COMPONENT(DragonFlyController)

void DragonFlyController::Bind(TypeBuilder<DragonFlyController>& b) {
  b.Field("dragonanim", &DragonFlyController::dragonanim)
      .Field("dragonrigidbody", &DragonFlyController::dragonrigidbody)
      .Field("vinput", &DragonFlyController::vinput)
      .Field("vcontroller", &DragonFlyController::vcontroller)
      .Field("flightcontroller", &DragonFlyController::flightcontroller)
      .Field("helicontrolpanel", &DragonFlyController::helicontrolpanel)
      .Field("flyButton", &DragonFlyController::flyButton)
      .Field("flycontrol", &DragonFlyController::flycontrol)
      .Field("fire", &DragonFlyController::fire)
      .Field("groundfire", &DragonFlyController::groundfire)
      .Field("Flyfire", &DragonFlyController::Flyfire)
      .Field("walksource", &DragonFlyController::walksource)
      .Field("walksound", &DragonFlyController::walksound)
      .Field("dragonsource", &DragonFlyController::dragonsource)
      .Field("dragonroar", &DragonFlyController::dragonroar)
      .Field("dragonflysource", &DragonFlyController::dragonflysource)
      .Field("dragonfly", &DragonFlyController::dragonfly)
      .Field("dragonflycam", &DragonFlyController::dragonflycam)
      .Field("dragonwalkcam", &DragonFlyController::dragonwalkcam)
      .Field("trackpad", &DragonFlyController::trackpad)
      .Field("exitbtn", &DragonFlyController::exitbtn)
      .Method("FlyingDragon", &DragonFlyController::FlyingDragon)
      .Method("WalkDragon", &DragonFlyController::WalkDragon)
      .Method("GroundAttack", &DragonFlyController::GroundAttack)
      .Method("GroundAttack_2", &DragonFlyController::GroundAttack_2)
      .Method("UnWeightLayer", &DragonFlyController::UnWeightLayer)
      .Method("pointdownfire", &DragonFlyController::pointdownfire)
      .Method("pointup", &DragonFlyController::pointup)
      .Method("DragonWalk", &DragonFlyController::DragonWalk)
      .Method("DragonFly", &DragonFlyController::DragonFly);
}

namespace {
void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}
}  // namespace

void DragonFlyController::Awake() {
  // Only the flight controls and the two fire buttons are put in the walking state here; body,
  // controllers and cameras keep their scene settings until the first switch.
  for (const auto& g : flycontrol) Show(g, false);
  Show(Flyfire, false);
  Show(groundfire, true);
}

void DragonFlyController::SwitchControllers(bool flying) {
  // The two ground components and the two flight components are enabled in turn, so that both sets
  // do not drive the same body at once.
  if (auto* c = vinput.get()) c->SetEnabled(!flying);
  if (auto* c = vcontroller.get()) c->SetEnabled(!flying);
  if (auto* c = flightcontroller.get()) c->SetEnabled(flying);
  if (auto* c = helicontrolpanel.get()) c->SetEnabled(flying);
}

void DragonFlyController::WalkDragon() {
  if (Animator* a = dragonanim.get()) {
    a->SetBool("Fly", false);
    // At weight 0 layer 1 adds nothing to the pose; FlyingDragon raises it to 1.
    a->SetLayerWeight(1, 0);
  }
  if (Rigidbody* rb = dragonrigidbody.get()) {
    rb->drag = 0;
    rb->angularDrag = 0.05f;
    rb->useGravity = true;
    // On the ground physics may not rotate the body on any axis, so a collision cannot tip it
    // over.
    rb->constraints = kFreezeRotation;
  }
  SwitchControllers(false);
  Show(flyButton, true);
  for (const auto& g : flycontrol) Show(g, false);
  Show(Flyfire, false);
  Show(groundfire, true);
  Show(dragonflycam, false);
  Show(dragonwalkcam, true);
  Show(trackpad, true);
  if (GameManager* gm = GameManager::instance.get()) gm->isDragonFly = false;
  Show(exitbtn, true);
}

void DragonFlyController::FlyingDragon() {
  if (Animator* a = dragonanim.get()) {
    a->SetLayerWeight(1, 1);
    a->SetBool("Fly", true);
  }
  if (Rigidbody* rb = dragonrigidbody.get()) {
    // More drag than on the ground makes the body lose speed and spin by itself, and with gravity
    // off it does not fall while hovering.
    rb->drag = 1;
    rb->angularDrag = 4;
    rb->useGravity = false;
    // Pitch and roll stay frozen, but rotation about Y is free so that the dragon can turn in
    // flight.
    rb->constraints = kFreezeRotationX | kFreezeRotationZ;
  }
  SwitchControllers(true);
  Show(flyButton, false);
  for (const auto& g : flycontrol) Show(g, true);
  Show(Flyfire, true);
  GameManager* gm = GameManager::instance.get();
  // Runs on every switch to flight and before isDragonFly is raised below, so the called code
  // still sees the flag's previous value.
  if (gm) gm->SpawnEnemyCarAi();
  Show(groundfire, false);
  Show(dragonflycam, true);
  Show(dragonwalkcam, false);
  Show(trackpad, false);
  if (gm) gm->isDragonFly = true;
  Show(exitbtn, false);
}

void DragonFlyController::GroundAttack() {
  if (Animator* a = dragonanim.get()) {
    a->SetLayerWeight(2, 1);
    a->SetTrigger("fire");
  }
  // Layer 2 carries weight only around the attack; this delayed call, found by its bound name,
  // takes it back to 0.
  Invoke("UnWeightLayer", 1.5);
}

void DragonFlyController::GroundAttack_2() {
  if (Animator* a = dragonanim.get()) {
    a->SetLayerWeight(1, 1);
    a->SetTrigger("flyfire");
  }
  Invoke("UnWeightLayer", 1.5);
}

void DragonFlyController::UnWeightLayer() {
  if (Animator* a = dragonanim.get()) a->SetLayerWeight(2, 0);
}

void DragonFlyController::pointdownfire() {
  // A press gives a single roar, while the turret keeps firing until pointup stops it.
  if (AudioSource* s = dragonsource.get()) s->PlayOneShot(dragonroar);
  if (TurretFire* f = fire.get()) f->StartFiring();
}

void DragonFlyController::pointup() {
  if (TurretFire* f = fire.get()) f->StopFiring();
}

void DragonFlyController::DragonWalk() {
  GameManager* gm = GameManager::instance.get();
  // Step sounds are dropped in flight. Without a GameManager the dragon counts as walking and the
  // step is heard.
  if (gm && gm->isDragonFly) return;
  if (AudioSource* s = walksource.get()) s->PlayOneShot(walksound);
}

void DragonFlyController::DragonFly() {
  // Unlike DragonWalk this does not check isDragonFly, so the sound plays whenever it is called.
  if (AudioSource* s = dragonflysource.get()) s->PlayOneShot(dragonfly);
}

}  // namespace ish
