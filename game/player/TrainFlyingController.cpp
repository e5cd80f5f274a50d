/*
 * Exchanges the ground train for the flying train and back by activating one set of objects and
 * deactivating the other. Awake reads the stored robot choice, Train picks the matching ground
 * form, and both mode methods pass their two sets to Swap in opposite order.
 */
#include "game/player/TrainFlyingController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/StoredProgress.h"
#include "platform/minimap/Minimap.h"

namespace ish {

ISH_COMPONENT(TrainFlyingController)

void TrainFlyingController::Bind(TypeBuilder<TrainFlyingController>& b) {
  b.Field("train", &TrainFlyingController::train)
      .Field("trainCanvas", &TrainFlyingController::trainCanvas)
      .Field("trainCamera", &TrainFlyingController::trainCamera)
      .Field("flyingtrain", &TrainFlyingController::flyingtrain)
      .Field("flyingtrainCanvas", &TrainFlyingController::flyingtrainCanvas)
      .Field("flyingtrainCamera", &TrainFlyingController::flyingtrainCamera)
      .Field("robotselection", &TrainFlyingController::robotselection)
      .Method("FlyingTrainMode", &TrainFlyingController::FlyingTrainMode)
      .Method("TrainMode", &TrainFlyingController::TrainMode);
}

void TrainFlyingController::Awake() {
  // Without a preferences store the field keeps the value it already had.
  if (Prefs* p = Prefs::Of(engine())) robotselection = p->GetInt(keys::kVehicleIndex);
}

GameObject* TrainFlyingController::Train() const {
  // A choice outside the list is logged and gives null, which makes Swap leave everything as it
  // is.
  if (robotselection < 0 || robotselection >= static_cast<int>(train.size())) {
    engine().log().Error("TrainFlyingController {}: no train for robot choice {}", gameObject()->Path(), robotselection);
    return nullptr;
  }
  return train[static_cast<size_t>(robotselection)].get();
}

void TrainFlyingController::Swap(GameObject* from, GameObject* fromCamera, GameObject* fromCanvas, GameObject* to,
                                 GameObject* toCamera, GameObject* toCanvas) {
  // Checked before anything changes, so a missing form can't leave the player with neither one
  // active. Cameras and canvases are optional.
  if (!from || !to) return;
  // The pose is copied before the new form is activated, so it appears where the old one stood.
  to->transform().SetPosition(from->transform().position());
  to->transform().SetRotation(from->transform().rotation());
  from->SetActive(false);
  if (fromCamera) fromCamera->SetActive(false);
  if (fromCanvas) fromCanvas->SetActive(false);
  // The game manager and minimap are pointed at the new form before it is activated, so code that
  // runs on its activation already finds it as the active player.
  if (GameManager* gm = GameManager::instance.get()) {
    gm->activePlayer = to;
    if (Minimap* m = gm->minimap.get()) m->SetTarget(to);
  }
  to->SetActive(true);
  if (toCamera) toCamera->SetActive(true);
  if (toCanvas) toCanvas->SetActive(true);
}

void TrainFlyingController::FlyingTrainMode() {
  Swap(Train(), trainCamera.get(), trainCanvas.get(), flyingtrain.get(), flyingtrainCamera.get(),
       flyingtrainCanvas.get());
}

void TrainFlyingController::TrainMode() {
  Swap(flyingtrain.get(), flyingtrainCamera.get(), flyingtrainCanvas.get(), Train(), trainCamera.get(),
       trainCanvas.get());
}

}  // namespace ish
