#pragma once
// One wheel of a CarController: where it hangs on the body, how big it is, whether it steers
// and drives, and the model that turns and steers with it.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace ish {

struct CarWheel {
  Ref<GameObject> model;  ///< drawn wheel; none: an invisible wheel
  Vec3 position;          ///< suspension mount in the body's frame: the wheel's centre when fully extended
  float radius = 0.45f;   ///< metres
  bool steer = false;     ///< turns with the steering
  bool drive = false;     ///< the engine pushes through it
  bool rear = false;      ///< the hand brake locks it
  Vec3 modelOffset;       ///< where the model is drawn from the ray, in the body's frame (a bike's one wheel between two rays)

  static void Fields(StructBuilder<CarWheel>& b);
};

}  // namespace ish
