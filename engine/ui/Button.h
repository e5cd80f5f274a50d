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
  BoundCalls onBlockedClick;  ///< run instead when a shown button that is not interactable is pressed (a locked level says why)

  // Runs onClick and returns true; returns false and runs nothing when the button cannot be
  // clicked: its object inactive, the component disabled, not interactable, or under a
  // disabled canvas. A shown button that is only not interactable runs onBlockedClick.
  bool Press();
  // Whether a press would be taken now.
  bool CanPress() const;

  static void Bind(TypeBuilder<Button>& b);
};

}  // namespace ish
