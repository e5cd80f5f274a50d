#pragma once
// Boarding: swaps the robot for a vehicle or creature parked in the level and back, in one
// step. `Pickup` volumes at the parked objects raise the per-kind flags and show the enter
// button; the enter and exit buttons call SelectVehicle and ExitVehicle.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class GameManager;

class PickUpVehicles : public Component {
 public:
  static inline Ref<PickUpVehicles> instance;

  // The kinds that can be boarded, in the order the enter and exit buttons try them. The tank
  // keeps its camera and controls here: the game manager's transformations never switch to it.
  enum Kind { kBike, kTruck, kWolf, kLion, kDragon, kHorse, kOneTire, kJet, kTank, kKinds };

  Ref<GameManager> gameManager;
  Ref<GameObject> bikepickup, onetirepickup, truckpickup, wolfpickup, lionpickup, horsepickup, dragonpickup,
      jetpickup, tankpickup;  ///< the parked objects
  Ref<GameObject> bikePlayer, onetirePlayer, truckPlayer, wolfPlayer, lionPlayer, horsePlayer, dragonPlayer,
      jetPlayer, tankPlayer;  ///< the forms ridden in their place
  Ref<GameObject> tankCamera, tankCanvas;
  std::vector<Ref<GameObject>> transformBtn;  ///< hidden while a form is ridden
  Ref<GameObject> enterBtn, exitBtn;
  int robotselection = 0;  ///< robot choice, read when created
  // Set while the robot stands at a parked object of the kind; after entering, the kind ridden.
  bool bike = false, car = false, truck = false, wolf = false, lion = false, dragon = false, horse = false,
       onetirebike = false, jet = false, tank = false;

  void Awake() override;
  void OnDestroy() override;

  void SelectVehicle();
  void ExitVehicle();
  void Enter(Kind k);
  void Exit(Kind k);

  void EnterBike() { Enter(kBike); }
  void ExitBike() { Exit(kBike); }
  void EnterTireBike() { Enter(kOneTire); }
  void ExitTireBike() { Exit(kOneTire); }
  void EnterTruck() { Enter(kTruck); }
  void ExitTruck() { Exit(kTruck); }
  void EnterWolf() { Enter(kWolf); }
  void ExitWolf() { Exit(kWolf); }
  void EnterLion() { Enter(kLion); }
  void ExitLion() { Exit(kLion); }
  void EnterHorse() { Enter(kHorse); }
  void ExitHorse() { Exit(kHorse); }
  void EnterDragon() { Enter(kDragon); }
  void ExitDragon() { Exit(kDragon); }
  void EnterJet() { Enter(kJet); }
  void ExitJet() { Exit(kJet); }
  void EnterTank() { Enter(kTank); }
  void ExitTank() { Exit(kTank); }

  bool& Flag(Kind k);

  static void Bind(TypeBuilder<PickUpVehicles>& b);

 private:
  struct Slots {
    GameObject* parked;
    GameObject* form;
    GameObject* camera;
    GameObject* canvas;
  };
  Slots SlotsOf(Kind k) const;
  // Where the robot stands after leaving: a marker in the parked model (or the ridden jet).
  Transform* ExitPoint(Kind k, const Slots& s) const;
  void SetActivePlayer(GameObject* form);
};

}  // namespace ish
