#pragma once
// Companion objects (an ad badge, a glow) that come and go with this object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class OnDisableIcon : public Component {
 public:
  std::vector<Ref<GameObject>> iconAds;

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBuilder<OnDisableIcon>& b);

 private:
  void ShowAll(bool on);
};

}  // namespace ish
