#pragma once
// The robot's two power-layer moves: the ball attack (a ball, its own camera and sound for a
// few seconds, the robot's controls hidden meanwhile) and the combo of punches.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Animator;

class RobotEffect : public Component {
 public:
  Ref<Animator> robotanim;  ///< layer 2 is the power layer
  Ref<GameObject> _ball;        ///< the ball-attack effect
  Ref<GameObject> robo;         ///< switched off when the ball attack ends
  Ref<GameObject> _camera;      ///< the camera of the ball attack
  Ref<GameObject> powersound;   ///< sound of the ball attack
  Ref<GameObject> combopower;   ///< combo effect

  void Awake() override;

  void BallEffect();
  void Showball();
  void FalseEffect();
  void ComboEffect();
  void UnWeightLayer();  // layer 2 back to 0
  void FalseCombo();

  static void Bind(TypeBuilder<RobotEffect>& b);

 private:
  void DimSky();
};

}  // namespace ish
