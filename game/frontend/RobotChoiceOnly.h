#pragma once
// Keeps its object only for the robot choices that have what it stands for (robot 1 has no
// road vehicle, so its vehicle button would do nothing).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class RobotChoiceOnly : public Component {
 public:
  std::vector<int> choices;  ///< robot choices that keep the object shown

  void Awake() override;

  static void Bind(TypeBuilder<RobotChoiceOnly>& b);
};

}  // namespace ish
