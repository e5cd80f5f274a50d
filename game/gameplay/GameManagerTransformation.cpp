// Transformations of GameManager: hide the form being left, show the transforming robot in its
// place for the wait, then show the form being entered at the transforming robot's pose.
#include "engine/core/Engine.h"
#include "game/gameplay/GameManager.h"
#include "platform/minimap/Minimap.h"

namespace ish {

struct GameManager::FormSwitch {
  GameObject* leave[3] = {nullptr, nullptr, nullptr};  // form, camera, canvas
  GameObject* enter[3] = {nullptr, nullptr, nullptr};
  bool raisesFlag = true;  // the bike numbers leave isTransforming alone
};

bool GameManager::Resolve(int number, FormSwitch& out) const {
  GameObject* robot[3] = {robotPlayer.get(), mainCamera.get(), player_Canvas.get()};
  GameObject* other[3] = {nullptr, nullptr, nullptr};
  switch (number) {
    case 0: case 1:
      if (robotselection == 1) return false;  // this robot has no road vehicle
      other[0] = robotselection == 0 ? carPlayer.get() : truckPlayer.get();
      other[1] = vehicle_Camera.get();
      other[2] = vehicle_Canvas.get();
      break;
    case 2: case 3:
      other[0] = ufoplayer.get(); other[1] = ufoCamera.get(); other[2] = ufoCanvas.get();
      break;
    case 4: case 5:
      other[0] = ElephantPlayer.get(); other[1] = elephant_Camera.get(); other[2] = elephant_canvas.get();
      break;
    case 7: case 8:
      other[0] = bikeplayer.get(); other[1] = bikeCamera.get(); other[2] = bikeCanvas.get();
      out.raisesFlag = false;
      break;
    case 9: case 10:
      if (robotselection < 0 || robotselection >= static_cast<int>(trainplayer.size())) {
        engine().log().Error("GameManager: Transformation: no train for robot choice {}", robotselection);
        return false;
      }
      other[0] = trainplayer[robotselection].get(); other[1] = vehicle_Camera.get(); other[2] = vehicle_Canvas.get();
      break;
    default:
      return false;
  }
  // Even numbers leave the robot, odd ones (and 8, 10) come back to it.
  bool toRobot = number == 8 || number == 10 || (number < 7 && number % 2 == 1);
  for (int i = 0; i < 3; ++i) {
    out.leave[i] = toRobot ? other[i] : robot[i];
    out.enter[i] = toRobot ? robot[i] : other[i];
  }
  if (!out.leave[0] || !out.enter[0]) {
    engine().log().Error("GameManager: Transformation {}: a form object is not set", number);
    return false;
  }
  return true;
}

void GameManager::Transformation(int player) {
  if (converting_) return;  // a press during the wait is ignored
  FormSwitch sw;
  if (!Resolve(player, sw)) return;
  player_num = player;
  if (GameObject* ui = generalUI.get()) ui->SetActive(false);
  if (sw.raisesFlag) isTransforming = true;
  GameObject* morph = RobotToOthers.get();
  if (morph) {
    morph->transform().SetPosition(sw.leave[0]->transform().position());
    morph->transform().SetRotation(sw.leave[0]->transform().rotation());
  }
  for (GameObject* g : sw.leave)
    if (g) g->SetActive(false);
  if (morph) morph->SetActive(true);
  activePlayer = sw.enter[0];
  SetMinimapTarget(sw.enter[0]);
  converting_ = true;
  StartCoroutine(Conversion(1.5f));
}

Routine GameManager::Conversion(float time) {
  co_await WaitForSeconds(time);
  converting_ = false;
  FormSwitch sw;
  if (Resolve(player_num, sw)) {
    GameObject* morph = RobotToOthers.get();
    if (morph) {
      sw.enter[0]->transform().SetPosition(morph->transform().position());
      sw.enter[0]->transform().SetRotation(morph->transform().rotation());
      morph->SetActive(false);
    }
    for (GameObject* g : sw.enter)
      if (g) g->SetActive(true);
  }
  if (GameObject* ui = generalUI.get()) ui->SetActive(true);
  isTransforming = false;
}

}  // namespace ish
