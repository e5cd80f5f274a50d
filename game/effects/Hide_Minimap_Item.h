#pragma once
// Keeps an object's minimap icon in step with the object: shown while it is, hidden while not.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Hide_Minimap_Item : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBuilder<Hide_Minimap_Item>& b);

 private:
  void SetIcon(bool on);
};

}  // namespace ish
