#pragma once
// Objectives of an open-world task: a chain of checkpoints, kills needed per stage, and the
// win signal after the last stage.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class LevelStatistics : public Component {
 public:
  std::vector<int> NumberOfEnemies;           ///< kills needed per stage
  std::vector<Ref<GameObject>> Checkpoints;   ///< checkpoint marker per stage, in order
  int NumberOfCheckpoints = 0;                ///< stages; at most Checkpoints' length
  int NumberOfenemies = 0;                    ///< target shown by the kill counter
  int CurrentCheckpoint = 0;
  int EnemyKillCountIterator = 0;
  int CurrentEnemyArrayIterator = 0;

  void UpdateKillCount();
  void CheckEnemyWave();
  void UpdateCheckpoint();
  void StartCheckpoint();
  void SendWinSignal();

  bool won() const { return CurrentCheckpoint >= NumberOfCheckpoints; }

  static void Bind(TypeBuilder<LevelStatistics>& b);

 private:
  void SetCheckpoint(int index, bool on);
};

}  // namespace ish
