#pragma once
// The trigger volume at a parked vehicle or creature: while the robot stands in it, offers the
// enter button (once unlocked) and marks the kind on PickUpVehicles; a locked wolf, dragon or
// jet shows its message in the level-info panel instead.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Pickup : public Component {
 public:
  // Which kind this parked object is (one is set); elephant and ufo mark nothing.
  bool bike = false, car = false, truck = false, wolf = false, lion = false, Dragon = false, elephant = false,
       horse = false, onetirebike = false, ufo = false, jet = false, tank = false;
  int UnlocklevelNo = 0;  ///< first level (0-based) at which it can be entered
  std::string info;       ///< shown while a wolf, dragon or jet is still locked
  int currentLevel = 0;   ///< the game manager's level, read when created

  bool Unlocked() const { return currentLevel >= UnlocklevelNo; }

  void Awake() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Bind(TypeBuilder<Pickup>& b);

 private:
  // The kinds that show a message when locked.
  bool Announces() const { return wolf || Dragon || jet; }
  void Mark(bool on);
  void ShowInfo(bool on);
};

}  // namespace ish
