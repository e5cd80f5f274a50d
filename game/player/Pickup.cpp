/*
 * While the robot stays in the trigger, OnTriggerStay compares the level copied in Awake with the
 * unlock level. It then either raises this object's kind on the shared PickUpVehicles instance,
 * through Mark, or puts up the locked message, through ShowInfo. OnTriggerExit takes the same
 * branch with false, so what was raised is lowered again. Without a PickUpVehicles instance
 * neither handler does anything.
 */
#include "game/player/Pickup.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIManager.h"
#include "game/player/PickUpVehicles.h"
#include "game/player/PlayerUtil.h"

namespace ish {

ISH_COMPONENT(Pickup)

namespace {
// The test is on the object's name, so renaming the robot's object would stop pickups from
// responding to it.
bool IsRobot(const Collider& c) { return c.gameObject() && c.gameObject()->name == "TrainRobot"; }
}  // namespace

void Pickup::Bind(TypeBuilder<Pickup>& b) {
  b.Field("bike", &Pickup::bike)
      .Field("car", &Pickup::car)
      .Field("truck", &Pickup::truck)
      .Field("wolf", &Pickup::wolf)
      .Field("lion", &Pickup::lion)
      .Field("Dragon", &Pickup::Dragon)
      .Field("elephant", &Pickup::elephant)
      .Field("horse", &Pickup::horse)
      .Field("onetirebike", &Pickup::onetirebike)
      .Field("ufo", &Pickup::ufo)
      .Field("jet", &Pickup::jet)
      .Field("tank", &Pickup::tank)
      .Field("UnlocklevelNo", &Pickup::UnlocklevelNo)
      .Field("info", &Pickup::info)
      .Field("currentLevel", &Pickup::currentLevel);
}

void Pickup::Awake() {
  // Copied once: a later change of level is not seen by Unlocked, and without a game manager the
  // field keeps the value it had.
  if (GameManager* gm = GameManager::instance.get()) currentLevel = gm->levelNo;
}

void Pickup::Mark(bool on) {
  PickUpVehicles* p = PickUpVehicles::instance.get();
  if (!p) return;
  if (bike) p->bike = on;
  if (car) p->car = on;
  if (truck) p->truck = on;
  if (lion) p->lion = on;
  if (horse) p->horse = on;
  if (onetirebike) p->onetirebike = on;
  if (wolf) p->wolf = on;
  if (Dragon) p->dragon = on;
  if (jet) p->jet = on;
  if (tank) p->tank = on;
}

void Pickup::ShowInfo(bool on) {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  player::SetOn(ui->levelInfo, on);
  if (on)
    if (Text* t = ui->levelinfoText.get()) t->text = info;
}

void Pickup::OnTriggerStay(Collider& other) {
  if (!IsRobot(other)) return;
  PickUpVehicles* p = PickUpVehicles::instance.get();
  if (!p) return;
  bool open = Unlocked();
  if (open) player::SetOn(p->enterBtn, true);
  // A kind without a message is marked even while locked, just without the button. With
  // UnlocklevelNo 3 at level 2, a truck sets its flag, while a jet shows its info and stays
  // unmarked.
  if (!Announces() || open) Mark(true);
  else ShowInfo(true);
}

void Pickup::OnTriggerExit(Collider& other) {
  if (!IsRobot(other)) return;
  PickUpVehicles* p = PickUpVehicles::instance.get();
  if (!p) return;
  bool open = Unlocked();
  if (open) player::SetOn(p->enterBtn, false);
  if (!Announces() || open) Mark(false);
  else ShowInfo(false);
}

}  // namespace ish
