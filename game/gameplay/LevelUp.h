#pragma once
// End-of-level counter: shows the number of the level just played, then counts to the next.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Text;

class LevelUp : public Component {
 public:
  Ref<GameObject> levelup;
  Ref<Text> leveluptext;  ///< carries a CounnterEffect
  int levelno = 0;        ///< number (index + 1) of the level just played

  void OnEnable() override;
  void showLevelUp();

  static void Bind(TypeBuilder<LevelUp>& b);
};

}  // namespace ish
