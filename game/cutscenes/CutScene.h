#pragma once
// The plainest scene: shows one set for a moment and hands play back; the set stays up until
// falseScene is called (bound in the data).
#include "game/cutscenes/CutSceneBase.h"

namespace ish {

class CutScene : public CutSceneBase {
 public:
  Ref<GameObject> _Scene;  ///< the one shot object (the base's list goes unused here)

  Routine startcutscene() override;
  void falseScene() override;

  static void Bind(TypeBuilder<CutScene>& b);

 protected:
  void TakeOutOfPlay() override;
};

}  // namespace ish
