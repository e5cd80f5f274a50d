#pragma once
// Follow-camera settings kept with a form for whoever sets its camera up; nothing runs.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class CamStats : public Component {
 public:
  float distance = 0;         ///< metres behind the target
  float height = 0;           ///< metres above it
  float rotationDamping = 0;
  float heightDamping = 0;

  static void Bind(TypeBuilder<CamStats>& b);
};

}  // namespace ish
