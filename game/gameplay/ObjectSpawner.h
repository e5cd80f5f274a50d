#pragma once
// An empty marker component.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class ObjectSpawner : public Component {
 public:
  static void Bind(TypeBuilder<ObjectSpawner>& b);
};

}  // namespace ish
