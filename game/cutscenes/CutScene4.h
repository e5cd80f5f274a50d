#pragma once
// Four shots over one set: three cameras cut in one after another, the third giving way to
// the fourth.
#include "game/cutscenes/CutSceneBase.h"

namespace ish {

class CutScene4 : public CutSceneBase {
 public:
  Routine startcutscene() override;
  static void Bind(TypeBuilder<CutScene4>& b);
};

}  // namespace ish
