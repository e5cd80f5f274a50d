#pragma once
// A keyboard stand-in for an on-screen button: the key going down clicks the Button on the
// same object, as a finger would, whenever that button could be pressed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class ButtonKey : public Component {
 public:
  std::string key;  ///< key name as data/input.json writes it ("J", "Space"); empty: none

  void Update() override;

  static void Bind(TypeBuilder<ButtonKey>& b);
};

}  // namespace ish
