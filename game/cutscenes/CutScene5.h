#pragma once
// A scene whose content plays by itself: it only takes the player out of play for its time.
#include "game/cutscenes/CutSceneBase.h"

namespace ish {

class CutScene5 : public CutSceneBase {
 public:
  Routine startcutscene() override;
  static void Bind(TypeBuilder<CutScene5>& b);
};

}  // namespace ish
