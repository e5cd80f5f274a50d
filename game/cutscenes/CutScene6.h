#pragma once
// Three shots over one set: a second camera cuts in, then gives way to a third.
#include "game/cutscenes/CutSceneBase.h"

namespace ish {

class CutScene6 : public CutSceneBase {
 public:
  Routine startcutscene() override;
  static void Bind(TypeBuilder<CutScene6>& b);
};

}  // namespace ish
