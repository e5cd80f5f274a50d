#pragma once
// The global pool: one per scene, reached through `instance`. It keeps, per template that
// carries an ObjectPool, the copies it made; a spawn takes a free one (or makes one) and a
// hand-back switches it off and keeps it. Once warm, spawning allocates nothing.
//
//   GameObject* shot = PoolManager::Spawn(engine(), projectileTemplate, pos, rot);
//   PoolManager::Despawn(shot);   // back to its pool, or destroyed when no pool made it
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class PoolManager : public Component {
 public:
  struct Prewarm {
    Ref<GameObject> prefab;  ///< a template carrying an ObjectPool
    int count = 0;           ///< copies made when the scene starts
    static void Fields(StructBuilder<Prewarm>& b);
  };

  static inline Ref<PoolManager> instance;  ///< set when created

  std::vector<Prewarm> prewarm;  ///< pools filled before play

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Through the pool when there is a PoolManager and `prefab` carries an ObjectPool, else a
  // plain copy. Null when `prefab` is null.
  static GameObject* Spawn(Engine& engine, GameObject* prefab, Vec3 position, Quat rotation);
  // A spawn that ends by itself after `seconds` (its pool's own returnAfter wins): effects.
  static GameObject* SpawnTimed(Engine& engine, GameObject* prefab, Vec3 position, Quat rotation, double seconds);
  // Back to the pool that made it, else destroyed.
  static void Despawn(GameObject* obj);

  GameObject* Take(GameObject* prefab, Vec3 position, Quat rotation);
  // Switches a copy this manager made off and keeps it; anything else is destroyed.
  void GiveBack(GameObject* obj);
  // Makes copies until the pool of `prefab` holds `count` free ones.
  void Fill(GameObject* prefab, int count);

  struct Stats {
    std::string prefab;
    int pooled = 0;  // copies alive
    int inUse = 0;
    int free = 0;
  };
  std::vector<Stats> Report() const;
  int PoolCount() const { return static_cast<int>(pools_.size()); }

  static void Bind(TypeBuilder<PoolManager>& b);

 private:
  struct Pool {
    Ref<GameObject> prefab;
    std::string name;
    std::vector<Ref<GameObject>> all;
    std::vector<Ref<GameObject>> free;
  };
  Pool* Find(GameObject* prefab);
  Pool& Get(GameObject* prefab);
  GameObject* Make(Pool& p);
  std::vector<Pool> pools_;
};

}  // namespace ish
