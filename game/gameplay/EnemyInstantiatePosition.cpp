/*
 * Spawns an enemy from a marker by way of one coroutine, InstantiateEnemy. OnEnable starts it for
 * ordinary markers, Update starts it once for kill-base markers. After the wait the coroutine
 * picks a template from the GameManager, at random or by flag, and creates it at the marker's
 * pose.
 */
#include "game/gameplay/EnemyInstantiatePosition.h"

#include "engine/core/Engine.h"
#include "game/gameplay/GameManager.h"

namespace ish {

ISH_COMPONENT(EnemyInstantiatePosition)

void EnemyInstantiatePosition::Bind(TypeBuilder<EnemyInstantiatePosition>& b) {
  b.Field("spawnTime", &EnemyInstantiatePosition::spawnTime)
      .Field("isKillBaseEnabler", &EnemyInstantiatePosition::isKillBaseEnabler)
      .Field("isRandom", &EnemyInstantiatePosition::isRandom)
      .Field("isType1", &EnemyInstantiatePosition::isType1)
      .Field("isType2", &EnemyInstantiatePosition::isType2)
      .Field("isType3", &EnemyInstantiatePosition::isType3)
      .Field("isDroid", &EnemyInstantiatePosition::isDroid)
      .Field("isBoss1", &EnemyInstantiatePosition::isBoss1)
      .Field("isBoss2", &EnemyInstantiatePosition::isBoss2)
      .Field("isBoss3", &EnemyInstantiatePosition::isBoss3)
      .Field("isBoss4", &EnemyInstantiatePosition::isBoss4)
      .Field("isDragon", &EnemyInstantiatePosition::isDragon)
      .Field("GM", &EnemyInstantiatePosition::GM)
      .Field("isOnce", &EnemyInstantiatePosition::isOnce)
      .Method("InstantiateEnemy", &EnemyInstantiatePosition::InstantiateEnemy);
}

void EnemyInstantiatePosition::Awake() {
  GM = GameManager::instance;
  // The static instance is set in GameManager's own Awake, which may run after this one, so the
  // scene is searched as well.
  if (!GM) GM = engine().FindObjectOfType<GameManager>(true);
  if (!GM) engine().log().Error("EnemyInstantiatePosition: {}: no GameManager in the scene", gameObject()->Path());
}

void EnemyInstantiatePosition::OnEnable() {
  if (!isKillBaseEnabler) StartCoroutine(InstantiateEnemy());
}

void EnemyInstantiatePosition::Update() {
  if (isKillBaseEnabler && !isOnce) {
    StartCoroutine(InstantiateEnemy());
    // Latches the spawn; without it a new coroutine would start every frame.
    isOnce = true;
  }
}

int EnemyInstantiatePosition::FlaggedId() const {
  // The position in this array is the id passed to GetEnemyWithID, so its order must match
  // Enemies_OpenWorld: isDroid is 3, isDragon is 8.
  const bool flags[] = {isType1, isType2, isType3, isDroid, isBoss1, isBoss2, isBoss3, isBoss4, isDragon};
  for (int id = 0; id < 9; ++id)
    if (flags[id]) return id;
  return -1;
}

Routine EnemyInstantiatePosition::InstantiateEnemy() {
  co_await WaitForSeconds(spawnTime);
  // Read after the wait, since the manager may have gone in the meantime.
  GameManager* gm = GM.get();
  if (!gm) {
    engine().log().Error("EnemyInstantiatePosition: {}: no GameManager", gameObject()->Path());
    co_return;
  }
  GameObject* kind = nullptr;
  if (isRandom) {
    kind = gm->GetEnemyWithID(engine().random().Range(0, 4));
  } else if (int id = FlaggedId(); id >= 0) {
    kind = gm->GetEnemyWithID(id);
    remembered_ = kind;
  } else {
    // With no flag set, the marker repeats the kind of its last flagged spawn; if there was none,
    // the check below logs an error.
    kind = remembered_.get();
  }
  if (!kind) {
    engine().log().Error("EnemyInstantiatePosition: {}: no enemy kind to spawn", gameObject()->Path());
    co_return;
  }
  engine().Instantiate(kind, transform().position(), transform().rotation());
}

}  // namespace ish
