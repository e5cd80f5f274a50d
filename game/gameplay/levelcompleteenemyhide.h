#pragma once
// Level-complete trigger volume: enemies and enemy bullets that enter it are hidden.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class levelcompleteenemyhide : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<levelcompleteenemyhide>& b);
};

}  // namespace ish
