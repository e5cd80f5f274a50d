#pragma once
// Airflow streaks: every 0.1 s, from 0.1 s after creation, its material's texture slides on
// by `speed` (vertical offset).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Renderer;

class AirEffectScript : public Component {
 public:
  float speed = 0;        ///< texture heights per tick
  Ref<Renderer> Rmaterial;  ///< its own renderer, found when created

  void Awake() override;
  void Scroll();

  static void Bind(TypeBuilder<AirEffectScript>& b);
};

}  // namespace ish
