#pragma once
// Moves on from the scene it sits in to the scene with a given build index after a fixed wait.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class StartNextScene : public Component {
 public:
  int mNextScene = 0;                 // build index of the scene to load
  float mPlaySceneInSeconds = 6.0f;   // seconds of game time; default 6

  void Start() override;
  Routine PlayNextScene();

  static void Bind(TypeBuilder<StartNextScene>& b);
};

}  // namespace ish
