#pragma once
// A trigger that raises CheckpointActivated on every entry, whatever entered.
#include "engine/core/BoundCall.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Checkpoint : public Component {
 public:
  BoundCalls CheckpointActivated;

  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<Checkpoint>& b);
};

}  // namespace ish
