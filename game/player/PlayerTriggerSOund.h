#pragma once
// Lets its own sound play only while a player form is in its volume.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class PlayerTriggerSOund : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Bind(TypeBuilder<PlayerTriggerSOund>&) {}

 private:
  void Set(bool on);
};

}  // namespace ish
