#pragma once
// Switches the train form of the chosen robot to the flying train and back, with their
// cameras and control canvases; the player (and the minimap) follow the form shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class TrainFlyingController : public Component {
 public:
  std::vector<Ref<GameObject>> train;  ///< one train form per robot choice
  Ref<GameObject> trainCanvas, trainCamera;
  Ref<GameObject> flyingtrain, flyingtrainCanvas, flyingtrainCamera;
  int robotselection = 0;  ///< the robot choice, read when created

  void FlyingTrainMode();
  void TrainMode();

  void Awake() override;

  static void Bind(TypeBuilder<TrainFlyingController>& b);

 private:
  GameObject* Train() const;
  void Swap(GameObject* from, GameObject* fromCamera, GameObject* fromCanvas, GameObject* to, GameObject* toCamera,
            GameObject* toCanvas);
};

}  // namespace ish
