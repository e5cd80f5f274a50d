#pragma once
// Nine shots, each with its own subtitle in the scene's own subtitle box.
#include <string>

#include "engine/ui/Text.h"
#include "game/cutscenes/CutSceneBase.h"

namespace ish {

class CutScene1 : public CutSceneBase {
 public:
  static constexpr size_t kShots = 9;
  std::vector<std::string> dialoguee;  ///< subtitle of each shot; a missing one shows empty
  Ref<GameObject> cutdialogue;         ///< the scene's subtitle box
  Ref<Text> cutsceneText;

  Routine startcutscene() override;

  static void Bind(TypeBuilder<CutScene1>& b);

 protected:
  void TakeOutOfPlay() override;
};

}  // namespace ish
