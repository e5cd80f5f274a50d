#pragma once
// Marks its object on the scene's minimap while the object is shown.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Minimap;

class MinimapIcon : public Component {
 public:
  std::string sprite = "Enemy";  ///< icon picture name (drawn by the window)

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBuilder<MinimapIcon>& b);

 private:
  Minimap* Map() const;
};

}  // namespace ish
