#pragma once
// In the gameplay scene, shows the train that belongs to the chosen robot.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class TrainSelection : public Component {
 public:
  std::vector<Ref<GameObject>> train;  // one train per robot choice

  void Start() override;

  static void Bind(TypeBuilder<TrainSelection>& b);

 private:
  int robotselection = 0;
};

}  // namespace ish
