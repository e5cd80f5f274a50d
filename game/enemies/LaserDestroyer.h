#pragma once
// A laser volume that destroys any enemy robot or traffic car it touches.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class LaserDestroyer : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  static void Bind(TypeBuilder<LaserDestroyer>& b);
};

}  // namespace ish
