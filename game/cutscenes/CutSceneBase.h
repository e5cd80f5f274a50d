#pragma once
// What the scripted sequences share: the objects they hide while they run, the shot waits,
// and the end step that hands play back and counts the scene as watched.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class CutSceneBase : public Component {
 public:
  std::vector<Ref<GameObject>> _Scene;      ///< the shot objects (sets, actors) by shot
  std::vector<Ref<GameObject>> Cam;         ///< the scene's cameras, switched on shot by shot
  std::vector<float> time;                  ///< seconds of game time each shot lasts
  std::vector<Ref<GameObject>> hidecanVas;  ///< hidden while the scene runs (controls, main camera)
  Ref<GameObject> OffBG;                    ///< hidden while the scene runs

  void OnEnable() override;
  virtual Routine startcutscene() = 0;
  // Hides every shot object.
  virtual void falseScene();

 protected:
  // Hides the listed objects and the player; the plain one-shot scene hides only the player.
  virtual void TakeOutOfPlay();
  // Wait of shot k; a missing entry is reported and lasts no time.
  double Shot(size_t k);
  void Show(const std::vector<Ref<GameObject>>& list, size_t k, bool on);
  // Brings back what the scene hid (and the HUD, closing the subtitle), then counts the scene.
  void EndStep(bool restoreListed);

  template <class T>
  static void BindCommon(TypeBuilder<T>& b) {
    b.Field("_Scene", &CutSceneBase::_Scene)
        .Field("Cam", &CutSceneBase::Cam)
        .Field("time", &CutSceneBase::time)
        .Field("hidecanVas", &CutSceneBase::hidecanVas)
        .Field("OffBG", &CutSceneBase::OffBG)
        .Method("startcutscene", &T::startcutscene)
        .Method("falseScene", &T::falseScene);
  }
};

}  // namespace ish
