/*
 * Moves a task through its stages as kills are counted. A kill goes from UpdateKillCount to
 * CheckEnemyWave, and a filled quota goes on to UpdateCheckpoint, which switches markers or
 * schedules SendWinSignal. The kill stage and the checkpoint are separate counters; this path
 * advances both, while a direct UpdateCheckpoint call advances just the checkpoint.
 */
#include "game/gameplay/LevelStatistics.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "game/gameplay/PlayerWallet.h"
#include "game/gameplay/UIManager.h"

namespace ish {

ISH_COMPONENT(LevelStatistics)

void LevelStatistics::Bind(TypeBuilder<LevelStatistics>& b) {
  b.Field("NumberOfEnemies", &LevelStatistics::NumberOfEnemies)
      .Field("Checkpoints", &LevelStatistics::Checkpoints)
      .Field("NumberOfCheckpoints", &LevelStatistics::NumberOfCheckpoints)
      .Field("NumberOfenemies", &LevelStatistics::NumberOfenemies)
      .Field("CurrentCheckpoint", &LevelStatistics::CurrentCheckpoint)
      .Field("EnemyKillCountIterator", &LevelStatistics::EnemyKillCountIterator)
      .Field("CurrentEnemyArrayIterator", &LevelStatistics::CurrentEnemyArrayIterator)
      .Method("UpdateKillCount", &LevelStatistics::UpdateKillCount)
      .Method("CheckEnemyWave", &LevelStatistics::CheckEnemyWave)
      .Method("UpdateCheckpoint", &LevelStatistics::UpdateCheckpoint)
      .Method("StartCheckpoint", &LevelStatistics::StartCheckpoint)
      .Method("SendWinSignal", &LevelStatistics::SendWinSignal);
}

// An index outside the list or an unset marker is skipped silently, so callers can pass
// CurrentCheckpoint unchecked.
void LevelStatistics::SetCheckpoint(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(Checkpoints.size())) return;
  if (GameObject* g = Checkpoints[index].get()) g->SetActive(on);
}

void LevelStatistics::UpdateKillCount() {
  // Once every stage is passed the win is already on its way; a late kill must not schedule
  // a second reward.
  if (won()) return;
  EnemyKillCountIterator += 1;
  CheckEnemyWave();
}

void LevelStatistics::CheckEnemyWave() {
  if (CurrentEnemyArrayIterator < 0 || CurrentEnemyArrayIterator >= static_cast<int>(NumberOfEnemies.size())) {
    engine().log().Error("LevelStatistics: {}: NumberOfEnemies has no entry for stage {}", gameObject()->Path(),
                         CurrentEnemyArrayIterator);
    return;
  }
  // With quotas 3 and 5, the third kill resets the count to 0 and selects stage 1, which then
  // needs five kills of its own.
  if (EnemyKillCountIterator >= NumberOfEnemies[CurrentEnemyArrayIterator]) {
    EnemyKillCountIterator = 0;
    CurrentEnemyArrayIterator += 1;
    UpdateCheckpoint();
  }
}

void LevelStatistics::UpdateCheckpoint() {
  // The final marker stays on: with three checkpoints, 0 and 1 are hidden as they are passed, but
  // 2 is not.
  if (CurrentCheckpoint != static_cast<int>(Checkpoints.size()) - 1) SetCheckpoint(CurrentCheckpoint, false);
  CurrentCheckpoint += 1;
  // The counter has already moved, so with three stages the step from 2 to 3 makes won() true at
  // once and kills during the delay are dropped.
  if (CurrentCheckpoint < NumberOfCheckpoints) SetCheckpoint(CurrentCheckpoint, true);
  else Invoke("SendWinSignal", 2.5);
}

void LevelStatistics::StartCheckpoint() { SetCheckpoint(CurrentCheckpoint, true); }

void LevelStatistics::SendWinSignal() {
  if (PlayerWallet* w = Need(PlayerWallet::instance, *this, "PlayerWallet")) {
    // Both calls add to the stored totals: 200 golds become 700.
    w->SetTotalLevels(1);
    w->SetTotalGolds(500);
  }
  if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->OpenWorldTaskCompleted();
}

}  // namespace ish
