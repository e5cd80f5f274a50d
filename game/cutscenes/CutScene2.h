#pragma once
// Two shots: the set with its first camera, then a second camera over it.
#include "game/cutscenes/CutSceneBase.h"

namespace ish {

class CutScene2 : public CutSceneBase {
 public:
  Routine startcutscene() override;
  static void Bind(TypeBuilder<CutScene2>& b);
};

}  // namespace ish
