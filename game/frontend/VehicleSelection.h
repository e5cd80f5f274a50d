#pragma once
// The robot choice panel: browse the three robots, buy robots 1 and 2 with coins, and store the
// robot on show as the choice the gameplay scene reads.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Text;

class VehicleSelection : public Component {
 public:
  static inline Ref<VehicleSelection> instance;

  static constexpr int kRobotCount = 3;
  static constexpr int kPriceRobot1 = 5000;   // coins
  static constexpr int kPriceRobot2 = 10000;  // coins

  Ref<GameObject> left, right;               // browse buttons; the code does not use them
  std::vector<Ref<GameObject>> vehicles;     // the robot models, index = robot
  std::vector<Ref<GameObject>> robotPowers;  // per robot, its powers panel
  Ref<GameObject> vlockImages;
  Ref<GameObject> unlockBtns;
  Ref<GameObject> NextBtn;
  std::vector<Ref<GameObject>> UnlockLable;  // element 0 for robot 1, element 1 for robot 2
  Ref<GameObject> unlockDialogue;
  Ref<GameObject> NoUnlockLevelDialogue;
  std::vector<Ref<Text>> Coin;               // every place that shows the coin total
  int vIndex = 0;                            // robot on show, 0..2
  AudioClip ClickSound;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // "left", "right", "unlock", "yes", "no"; anything else does nothing.
  void ButtonClick(std::string btnName);
  // Re-reads the coin total and refreshes every coin text.
  void UpdateCoins();
  void Waitt();

  void RobotPowers();
  void HideVehicles();
  void UnLockVehicles();
  void UnlockedVehicles();
  void DecreaseCoin();
  void UnlockLevelCheck();

  static void Bind(TypeBuilder<VehicleSelection>& b);

 private:
  bool IsOpen(int robot) const;
  static int PriceOf(int robot);  // 0 for robot 0
  void LockRefresh();
  void PlayClick();
  int totalGOld = 0;
};

}  // namespace ish
