// Enemy spawning of GameManager: the wave and its replacements, the single spawn, flying enemies.
#include "engine/core/Engine.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

// True if no slot of randomPoints holds this point, meaning no enemy was recently placed there.
bool GameManager::CheckSpawnRand(int randspawn) const {
  for (int p : randomPoints)
    if (p == randspawn) return false;
  return true;
}

GameObject* GameManager::GetEnemyWithID(int enemiyID) const {
  // Ids come from scene markers, so they are checked before indexing. The entry itself may still
  // be empty, and callers must handle null.
  if (enemiyID < 0 || enemiyID >= static_cast<int>(Enemies_OpenWorld.size())) {
    engine().log().Error("GameManager: GetEnemyWithID: no open-world enemy {}", enemiyID);
    return nullptr;
  }
  return Enemies_OpenWorld[enemiyID].get();
}

// The kind array and its drawable count for the stored mode (and tier).
const std::vector<Ref<GameObject>>* GameManager::SpawnArray(int& counter) const {
  // A tier outside 0..2 yields null and leaves counter untouched, as does open world below; check
  // the array before using the count.
  if (mode == kModeAdvanced) {
    switch (advanced) {
      case 0: counter = advancedCounter1; return &Advancedmode_enemies_1;
      case 1: counter = advancedCounter2; return &Advancedmode_enemies_2;
      case 2: counter = advancedCounter3; return &Advancedmode_enemies_3;
      default: return nullptr;
    }
  }
  if (mode == kModeOpenWorld) return nullptr;
  counter = enemyCounter;
  return &enemies;
}

void GameManager::Place(GameObject* tmpl, const Transform& at) {
  if (!tmpl) {
    engine().log().Error("GameManager: enemy template missing");
    return;
  }
  engine().Instantiate(tmpl, at.position(), at.rotation());
}

// The first call places a whole wave of alwaysActiveEnemies; each later call places one
// replacement. randomPoints carries the used points from call to call, which keeps new enemies off
// them.
void GameManager::SpawnEnemy() {
  if (spawnOnce) {
    spawnOnce = false;
    // The first wave is now spent, so the next call places one enemy even if the scene asked for
    // none.
    if (alwaysActiveEnemies <= 0) return;
  } else {
    alwaysActiveEnemies = 1;
  }
  int counter = 0;
  const auto* kinds = SpawnArray(counter);
  GameObject* points = spawnPoints.get();
  // With 6 children this is 5, so points 0 to 4 can be drawn.
  int drawable = points ? points->transform().childCount() - 1 : 0;  // the last point is never drawn
  if (!kinds) {
    engine().log().Error("GameManager: SpawnEnemy: no enemy kinds for mode {} tier {}", mode, advanced);
    return;
  }
  // Slots are written by index below, and the count may have grown since Start sized the list.
  if (randomPoints.size() < static_cast<size_t>(alwaysActiveEnemies)) randomPoints.resize(alwaysActiveEnemies, 0);
  // The free points are known up front, so a full board is reported instead of looping forever.
  std::vector<int> free;
  for (int p = 0; p < drawable; ++p)
    if (CheckSpawnRand(p)) free.push_back(p);
  for (int i = 0; i < alwaysActiveEnemies; ++i) {
    if (free.empty()) {
      engine().log().Error("GameManager: SpawnEnemy: no free spawn point left");
      return;
    }
    int k = engine().random().Range(0, static_cast<int>(free.size()));
    int point = free[k];
    // Removing the point keeps one wave from using it twice.
    free.erase(free.begin() + k);
    // Overwrites the slot's old point, which becomes free for the next call unless another slot
    // holds it. Replacements use slot 0, so the other slots keep their first-wave points.
    randomPoints[i] = point;
    // Uses the kind drawn on the previous pass; the first enemy therefore gets the value set in
    // the scene. An index outside the array gives null, which Place reports.
    GameObject* kind = randomEnemy >= 0 && randomEnemy < static_cast<int>(kinds->size()) ? (*kinds)[randomEnemy].get() : nullptr;
    Place(kind, *points->transform().GetChild(point));
    // Draws the kind for the next enemy, which may only come with a later call.
    randomEnemy = engine().random().Range(0, counter);
  }
}

void GameManager::SpawnEnemyOnce(int spawnValue) {
  if (spOnce) return;
  GameObject* points = spawnPoints.get();
  int drawable = points ? points->transform().childCount() - 1 : 0;
  spawnCounter = engine().random().Range(0, drawable);
  randomEnemy = engine().random().Range(0, enemyCounter);
  advancedEnemy = engine().random().Range(0, advancedCounter1);
  advancedEnemy2 = engine().random().Range(0, advancedCounter2);
  advancedEnemy3 = engine().random().Range(0, advancedCounter3);
  // Places nothing when enough robots are alive or there are fewer than two points.
  if (num < alwaysActiveEnemies && drawable > 0) {
    const std::vector<Ref<GameObject>>* kinds = nullptr;
    int pick = randomEnemy;
    if (mode == kModeAdvanced) {
      int unused = 0;
      kinds = SpawnArray(unused);
      pick = advanced == 0 ? advancedEnemy : advanced == 1 ? advancedEnemy2 : advancedEnemy3;
    } else if (mode != kModeOpenWorld) {
      kinds = &enemies;
    }
    // The draw came from a separate counter field, which may exceed the real array size.
    if (kinds && pick < static_cast<int>(kinds->size())) {
      Place((*kinds)[pick].get(), *points->transform().GetChild(spawnCounter));
      spawnCounter += 1;
    } else {
      engine().log().Error("GameManager: SpawnEnemyOnce: no enemy kind for mode {}", mode);
    }
  }
  // Set even if nothing was placed: the method makes one attempt only.
  spOnce = true;
}

void GameManager::SpawnEnemyCarAi() {
  // Three points give 2, so index 0 or 1 is drawn; a single point leaves nothing to draw.
  int points = static_cast<int>(CarSpawnAi.size()) - 1;  // the last aerial point is never used
  if (points <= 0 || FlyingEnemy.size() < 3) {
    engine().log().Error("GameManager: SpawnEnemyCarAi: needs two CarSpawnAi points and three FlyingEnemy kinds");
    return;
  }
  GameObject* at = CarSpawnAi[engine().random().Range(0, points)].get();
  GameObject* kind = FlyingEnemy[engine().random().Range(0, 3)].get();
  if (!at) {
    engine().log().Error("GameManager: SpawnEnemyCarAi: aerial spawn point missing");
    return;
  }
  Place(kind, at->transform());
}

}  // namespace ish
