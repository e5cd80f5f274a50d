#pragma once
// A cue inside a cut-scene shot: a set time after its object is shown it runs its bound calls
// (a subtitle through GameManager's Cutscenemessage, a sound). A shot hidden before its cue
// falls due takes the cue with it.
#include "engine/core/BoundCall.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class CutSceneCue : public Component {
 public:
  float delay = 0;    ///< seconds of game time after the object is shown; default 0
  BoundCalls calls;   ///< what the cue does

  void OnEnable() override;
  Routine Cue();

  static void Bind(TypeBuilder<CutSceneCue>& b);
};

}  // namespace ish
