/*
 * Swaps the robot for a ridden form and back. Each kind has a parked object in the world and a
 * form with its own camera and canvas: boarding puts the form at the parked object's place and
 * shows it instead, and leaving reverses this and sets the robot at an exit marker. One flag per
 * kind tells which is meant, so a flag must be set before SelectVehicle or ExitVehicle does
 * anything. Both go through SlotsOf and keep the game manager's active player and the minimap in
 * step.
 */
#include "game/player/PickUpVehicles.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/StoredProgress.h"
#include "game/player/PlayerUtil.h"
#include "platform/minimap/Minimap.h"

namespace ish {

ISH_COMPONENT(PickUpVehicles)

namespace {
// How far above the ridden form the parked object is put back, so it does not sink into the
// road: bikes sit low, the truck's wheels need more.
float RaiseOnExit(PickUpVehicles::Kind k) {
  switch (k) {
    case PickUpVehicles::kBike: case PickUpVehicles::kOneTire: return 0.2f;
    case PickUpVehicles::kTruck: return 0.5f;
    case PickUpVehicles::kTank: return 0.3f;
    // Wolf, lion, horse and dragon go back at the form's exact height; the jet's parked object is
    // not moved at all.
    default: return 0;
  }
}
}  // namespace

void PickUpVehicles::Bind(TypeBuilder<PickUpVehicles>& b) {
  b.Field("gameManager", &PickUpVehicles::gameManager)
      .Field("bikepickup", &PickUpVehicles::bikepickup)
      .Field("onetirepickup", &PickUpVehicles::onetirepickup)
      .Field("truckpickup", &PickUpVehicles::truckpickup)
      .Field("wolfpickup", &PickUpVehicles::wolfpickup)
      .Field("lionpickup", &PickUpVehicles::lionpickup)
      .Field("horsepickup", &PickUpVehicles::horsepickup)
      .Field("dragonpickup", &PickUpVehicles::dragonpickup)
      .Field("jetpickup", &PickUpVehicles::jetpickup)
      .Field("tankpickup", &PickUpVehicles::tankpickup)
      .Field("bikePlayer", &PickUpVehicles::bikePlayer)
      .Field("onetirePlayer", &PickUpVehicles::onetirePlayer)
      .Field("truckPlayer", &PickUpVehicles::truckPlayer)
      .Field("wolfPlayer", &PickUpVehicles::wolfPlayer)
      .Field("lionPlayer", &PickUpVehicles::lionPlayer)
      .Field("horsePlayer", &PickUpVehicles::horsePlayer)
      .Field("dragonPlayer", &PickUpVehicles::dragonPlayer)
      .Field("jetPlayer", &PickUpVehicles::jetPlayer)
      .Field("tankPlayer", &PickUpVehicles::tankPlayer)
      .Field("tankCamera", &PickUpVehicles::tankCamera)
      .Field("tankCanvas", &PickUpVehicles::tankCanvas)
      .Field("transformBtn", &PickUpVehicles::transformBtn)
      .Field("enterBtn", &PickUpVehicles::enterBtn)
      .Field("exitBtn", &PickUpVehicles::exitBtn)
      .Field("robotselection", &PickUpVehicles::robotselection)
      .Field("bike", &PickUpVehicles::bike)
      .Field("car", &PickUpVehicles::car)
      .Field("truck", &PickUpVehicles::truck)
      .Field("wolf", &PickUpVehicles::wolf)
      .Field("lion", &PickUpVehicles::lion)
      .Field("dragon", &PickUpVehicles::dragon)
      .Field("horse", &PickUpVehicles::horse)
      .Field("onetirebike", &PickUpVehicles::onetirebike)
      .Field("jet", &PickUpVehicles::jet)
      .Field("tank", &PickUpVehicles::tank)
      .Method("SelectVehicle", &PickUpVehicles::SelectVehicle)
      .Method("ExitVehicle", &PickUpVehicles::ExitVehicle)
      .Method("EnterBike", &PickUpVehicles::EnterBike)
      .Method("ExitBike", &PickUpVehicles::ExitBike)
      .Method("EnterTireBike", &PickUpVehicles::EnterTireBike)
      .Method("ExitTireBike", &PickUpVehicles::ExitTireBike)
      .Method("EnterTruck", &PickUpVehicles::EnterTruck)
      .Method("ExitTruck", &PickUpVehicles::ExitTruck)
      .Method("EnterWolf", &PickUpVehicles::EnterWolf)
      .Method("ExitWolf", &PickUpVehicles::ExitWolf)
      .Method("EnterLion", &PickUpVehicles::EnterLion)
      .Method("ExitLion", &PickUpVehicles::ExitLion)
      .Method("EnterHorse", &PickUpVehicles::EnterHorse)
      .Method("ExitHorse", &PickUpVehicles::ExitHorse)
      .Method("EnterDragon", &PickUpVehicles::EnterDragon)
      .Method("ExitDragon", &PickUpVehicles::ExitDragon)
      .Method("EnterJet", &PickUpVehicles::EnterJet)
      .Method("ExitJet", &PickUpVehicles::ExitJet)
      .Method("EnterTank", &PickUpVehicles::EnterTank)
      .Method("ExitTank", &PickUpVehicles::ExitTank);
}

void PickUpVehicles::Awake() {
  instance = this;
  Prefs* prefs = Prefs::Of(engine());
  // Without stored preferences the selection falls back to 0.
  robotselection = prefs ? prefs->GetInt(keys::kVehicleIndex) : 0;
}

void PickUpVehicles::OnDestroy() {
  // Clears the shared pointer only if it is still this object, so destroying an old instance does
  // not wipe out a newer one.
  if (instance.get() == this) instance = nullptr;
}

// Returns a reference so that ExitVehicle can clear the flag through it. Unlisted kinds fall
// through to the jet, so a new kind needs its own case here and in SlotsOf.
bool& PickUpVehicles::Flag(Kind k) {
  switch (k) {
    case kBike: return bike;
    case kTruck: return truck;
    case kWolf: return wolf;
    case kLion: return lion;
    case kDragon: return dragon;
    case kHorse: return horse;
    case kOneTire: return onetirebike;
    case kTank: return tank;
    default: return jet;
  }
}

// Gathers a kind's objects in the order parked, form, camera, canvas. The tank's camera and canvas
// are fields of this class; the others belong to the game manager and are null without one.
// Callers must test parked and form, and may go on without a camera or canvas.
PickUpVehicles::Slots PickUpVehicles::SlotsOf(Kind k) const {
  const GameManager* gm = gameManager.get();
  auto g = [](const Ref<GameObject>& r) { return r.get(); };
  auto cam = [&](Ref<GameObject> GameManager::*f) { return gm ? (gm->*f).get() : nullptr; };
  switch (k) {
    case kBike: return {g(bikepickup), g(bikePlayer), cam(&GameManager::bikeCamera), cam(&GameManager::bikeCanvas)};
    case kOneTire:
      return {g(onetirepickup), g(onetirePlayer), cam(&GameManager::onetirebikeCamera),
              cam(&GameManager::onetirebikeCanvas)};
    case kTruck:
      return {g(truckpickup), g(truckPlayer), cam(&GameManager::vehicle_Camera), cam(&GameManager::vehicle_Canvas)};
    case kWolf: return {g(wolfpickup), g(wolfPlayer), cam(&GameManager::wolf_Camera), cam(&GameManager::wolf_canvas)};
    case kLion: return {g(lionpickup), g(lionPlayer), cam(&GameManager::lion_Camera), cam(&GameManager::lion_canvas)};
    case kHorse: return {g(horsepickup), g(horsePlayer), cam(&GameManager::horseCamera), cam(&GameManager::horseCanvas)};
    case kDragon:
      return {g(dragonpickup), g(dragonPlayer), cam(&GameManager::dragonCamera), cam(&GameManager::dragonCanvas)};
    case kTank: return {g(tankpickup), g(tankPlayer), g(tankCamera), g(tankCanvas)};
    default: return {g(jetpickup), g(jetPlayer), cam(&GameManager::JetCamera), cam(&GameManager::JetCanvas)};
  }
}

Transform* PickUpVehicles::ExitPoint(Kind k, const Slots& s) const {
  // The jet keeps its marker in the ridden model, the others in the parked one.
  GameObject* holder = k == kJet ? s.form : s.parked;
  Transform* first = holder ? holder->transform().GetChild(0) : nullptr;
  // The marker is found by its place in the hierarchy: under the first child, the third child for
  // the jet and the fourth for the others. Reordering a model's children therefore moves the exit.
  return first ? first->GetChild(k == kJet ? 2 : 3) : nullptr;
}

void PickUpVehicles::SetActivePlayer(GameObject* form) {
  // Used without a null test: Enter and Exit check the manager before calling.
  GameManager* gm = gameManager.get();
  gm->activePlayer = form;
  if (Minimap* m = gm->minimap.get()) m->SetTarget(form);
}

// If several flags are set, the lowest kind number wins. The flag stays set, so ExitVehicle later
// finds the same kind.
void PickUpVehicles::SelectVehicle() {
  for (int k = 0; k < kKinds; ++k)
    if (Flag(static_cast<Kind>(k))) return Enter(static_cast<Kind>(k));
}

// Picks the first set flag, in the same order as SelectVehicle, and clears it so the next
// selection starts fresh. One call leaves one kind at most.
void PickUpVehicles::ExitVehicle() {
  for (int k = 0; k < kKinds; ++k) {
    bool& flag = Flag(static_cast<Kind>(k));
    if (!flag) continue;
    flag = false;
    return Exit(static_cast<Kind>(k));
  }
}

void PickUpVehicles::Enter(Kind k) {
  GameManager* gm = gameManager.get();
  Slots s = SlotsOf(k);
  // Tested before anything is switched, so a missing object leaves the robot on screen rather than
  // a half-made swap.
  if (!gm || !s.parked || !s.form) {
    engine().log().Error("PickUpVehicles: kind {} cannot be entered: its parked object, form or game manager is not set",
                         static_cast<int>(k));
    return;
  }
  // Placed before it is switched on, so the form appears at the parked object instead of jumping
  // there.
  s.form->transform().SetPosition(s.parked->transform().position());
  s.form->transform().SetRotation(s.parked->transform().rotation());
  player::SetOn(gm->robotPlayer, false);
  player::SetOn(gm->player_Canvas, false);
  player::SetOn(gm->mainCamera, false);
  SetActivePlayer(s.form);
  // Both now stand on the same spot, so the parked object goes off before the form comes on and
  // their colliders do not meet.
  s.parked->SetActive(false);
  s.form->SetActive(true);
  if (s.canvas) s.canvas->SetActive(true);
  if (s.camera) s.camera->SetActive(true);
  // No transforming while riding; Exit brings these buttons back.
  player::SetAllOn(transformBtn, false);
  player::SetOn(enterBtn, false);
  player::SetOn(exitBtn, true);
}

void PickUpVehicles::Exit(Kind k) {
  GameManager* gm = gameManager.get();
  Slots s = SlotsOf(k);
  if (!gm || !s.parked || !s.form) {
    engine().log().Error("PickUpVehicles: kind {} cannot be left: its parked object, form or game manager is not set",
                         static_cast<int>(k));
    return;
  }
  Transform& form = s.form->transform();
  // The parked jet stays where it was boarded. Its exit marker is in the form, so the robot still
  // steps out where the jet was flown to.
  if (k != kJet) {
    // A truck left at height 1.0 is parked at 1.5.
    s.parked->transform().SetPosition(form.position() + Vec3{0, RaiseOnExit(k), 0});
    s.parked->transform().SetRotation(form.rotation());
  }
  // The form goes off before the parked object comes on at nearly the same place, the mirror of
  // Enter.
  s.form->SetActive(false);
  if (s.camera) s.camera->SetActive(false);
  if (s.canvas) s.canvas->SetActive(false);
  SetActivePlayer(gm->robotPlayer.get());
  s.parked->SetActive(true);
  if (GameObject* robot = gm->robotPlayer.get()) {
    // Must come after the parked object has been moved, since the marker moves with it; asked for
    // earlier, it would put the robot back where it boarded.
    if (Transform* at = ExitPoint(k, s)) {
      robot->transform().SetPosition(at->position());
      robot->transform().SetRotation(at->rotation());
    } else {
      // Without its marker the robot steps out where the form stands rather than where it boarded.
      engine().log().Error("PickUpVehicles: {} has no exit marker; the robot stands at the form", s.parked->Path());
      robot->transform().SetPosition(form.position());
      robot->transform().SetRotation(form.rotation());
    }
  }
  // Shown only once it has been placed, so the robot is not seen for a moment at its old position.
  player::SetOn(gm->robotPlayer, true);
  player::SetOn(gm->player_Canvas, true);
  player::SetOn(gm->mainCamera, true);
  player::SetAllOn(transformBtn, true);
  player::SetOn(exitBtn, false);
}

}  // namespace ish
