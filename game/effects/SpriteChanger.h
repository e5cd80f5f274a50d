#pragma once
// Puts a different texture on a material each time its object shows: every texture once
// before any comes again, and never the same one twice in a row.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

namespace ish {

class SpriteChanger : public Component {
 public:
  std::vector<std::string> sprites;  ///< texture names to pick from
  MaterialPtr mat;                   ///< receives the pick
  int last = 0;                      ///< index picked last
  std::vector<int> previous;         ///< indexes picked since the last round began

  void OnEnable() override;

  static void Bind(TypeBuilder<SpriteChanger>& b);
};

}  // namespace ish
