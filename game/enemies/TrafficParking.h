#pragma once
// Parks one traffic car at each child marker when the level starts, through the global pool
// when the car is pooled; a bay whose car was destroyed (handed back or switched off) gets a
// fresh one `refill` seconds later, so pooled traffic keeps coming back to the streets.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class TrafficParking : public Component {
 public:
  Ref<GameObject> car;  ///< template parked in every bay
  float refill = 20;    ///< seconds before an empty bay gets a car again; 0 or less: never

  void Start() override;
  void Update() override;
  static void Bind(TypeBuilder<TrafficParking>& b);

 private:
  struct Bay {
    Ref<GameObject> parked;
    double emptySince = -1;  // game time the bay was found empty; -1 while taken
  };
  void Park(size_t bay);
  std::vector<Bay> bays_;
};

}  // namespace ish
