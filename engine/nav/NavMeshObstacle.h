#pragma once
// A box the navigation mesh routes around while it is enabled and active.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Bounds.h"

namespace ish {

class NavMeshObstacle : public Component {
 public:
  Vec3 center;             ///< local offset
  Vec3 size = Vec3::One(); ///< local size, before the object's scale

  // The world-space box it blocks.
  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBuilder<NavMeshObstacle>& b);
};

}  // namespace ish
