#pragma once
// A creature's fire breath on its fire layer.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Animator;
class AudioSource;

class TurtleAttack : public Component {
 public:
  Ref<Animator> turtlenanim;  ///< layer 2 is the fire layer
  Ref<GameObject> turtlefire;
  Ref<AudioSource> turtlewalksource;
  AudioClip turtlewalk;

  void GroundAttack();
  void TurtleFire();
  void TurtleFireDown();
  void TurtleWalk();
  void UnWeightLayer();

  static void Bind(TypeBuilder<TurtleAttack>& b);
};

}  // namespace ish
