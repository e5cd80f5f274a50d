#pragma once
// A marker that lights up (shows its first child) while the robot is in its volume.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class OnRangePlayer : public Component {
 public:
  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Bind(TypeBuilder<OnRangePlayer>&) {}

 private:
  void ShowMarker(bool on);
};

}  // namespace ish
