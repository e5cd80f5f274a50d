#pragma once
// The shop's reveal: glow rings light up one after another on the ground, the robot appears,
// the sky dims, and the glow object takes itself away.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class OnEnableGroundShine : public Component {
 public:
  std::vector<Ref<GameObject>> groundshine;  ///< the glow stages, at least three
  Ref<GameObject> robo;                      ///< the robot revealed at the end

  void OnEnable() override;
  Routine Shine();

  static void Bind(TypeBuilder<OnEnableGroundShine>& b);

 private:
  void Stage(size_t k, bool on);
  void AllStages(bool on);
};

}  // namespace ish
