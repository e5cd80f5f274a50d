#pragma once
// Which crossroad lights a city block uses; read by the data, nothing runs.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class LightManager : public Component {
 public:
  bool TCrossroad = false;
  bool standardCrossroad = false;

  static void Bind(TypeBuilder<LightManager>& b);
};

}  // namespace ish
