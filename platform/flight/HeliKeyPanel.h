#pragma once
// The helicopter's key panel: which keys climb, descend, move and turn it. The keys come from
// the player's input by name (the keyboard, on-screen hold buttons, the console), so the same
// panel works with a keyboard and on a touch screen. Switching the panel off leaves the
// helicopter to its sticks alone.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class HeliKeyPanel : public Component {
 public:
  std::string climbKey = "Space";
  std::string descendKey = "C";
  std::string forwardKey = "W";
  std::string backKey = "S";
  std::string leftKey = "A";
  std::string rightKey = "D";
  std::string turnLeftKey = "Q";
  std::string turnRightKey = "E";

  // A key held now; false while the panel is switched off.
  bool Held(const std::string& key) const;

  static void Bind(TypeBuilder<HeliKeyPanel>& b);
};

}  // namespace ish
