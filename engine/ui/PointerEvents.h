#pragma once
// Press-and-hold input on a UI element: calls bound to the pointer going down on it and
// coming up again (held buttons such as accelerate or fire).
#include "engine/core/BoundCall.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class PointerEvents : public Component {
 public:
  BoundCalls onPointerDown;
  BoundCalls onPointerUp;

  // Each runs its calls and returns true, or returns false when the element cannot be
  // touched (object inactive, component disabled, under a disabled canvas).
  bool PointerDown();
  bool PointerUp();
  // True between a taken PointerDown and the next PointerUp.
  bool isPressed() const { return pressed_; }

  void OnDisable() override;

  static void Bind(TypeBuilder<PointerEvents>& b);

 private:
  bool Touchable() const;
  bool pressed_ = false;
};

}  // namespace ish
