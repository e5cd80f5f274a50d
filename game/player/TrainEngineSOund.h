#pragma once
// A train's engine sound that plays only while a player form is inside its trigger volume.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class TrainEngineSOund : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Bind(TypeBuilder<TrainEngineSOund>& b);
};

}  // namespace ish
