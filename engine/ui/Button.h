#pragma once
// A clickable element. A player's click and the console's `press` both go through Press().
#include "engine/core/BoundCall.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Button : public Component {
 public:
  bool interactable = true;  ///< false: presses are ignored (the button shows greyed)
  BoundCalls onClick;

  // Runs onClick and returns true; returns false and runs nothing when the button cannot be
  // clicked: its object inactive, the component disabled, not interactable, or under a
  // disabled canvas.
  bool Press();
  // Whether a press would be taken now.
  bool CanPress() const;

  static void Bind(TypeBuilder<Button>& b);
};

}  // namespace ish
