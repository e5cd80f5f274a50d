#pragma once
// Open-world spawn marker: creates one enemy at its own pose `spawnTime` seconds after it is
// enabled (or once per scene load, for a kill-base marker).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class GameManager;

class EnemyInstantiatePosition : public Component {
 public:
  float spawnTime = 0;             ///< seconds of game time before the enemy appears
  bool isKillBaseEnabler = false;  ///< spawn once, on the marker's first frame
  bool isRandom = false;           ///< draw the kind from ids 0..3
  // Fixed kind; the first flag set in this order wins.
  bool isType1 = false, isType2 = false, isType3 = false, isDroid = false;
  bool isBoss1 = false, isBoss2 = false, isBoss3 = false, isBoss4 = false, isDragon = false;
  Ref<GameManager> GM;
  bool isOnce = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  Routine InstantiateEnemy();

  // Id of the first kind flag set, or -1.
  int FlaggedId() const;

  static void Bind(TypeBuilder<EnemyInstantiatePosition>& b);

 private:
  Ref<GameObject> remembered_;  // template of the last flagged spawn
};

}  // namespace ish
