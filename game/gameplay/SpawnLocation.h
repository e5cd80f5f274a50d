#pragma once
// A marker that holds an index.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class SpawnLocation : public Component {
 public:
  int spawnIndex = 0;

  void SetIndex(int index) { spawnIndex = index; }
  int GetIndex() const { return spawnIndex; }

  static void Bind(TypeBuilder<SpawnLocation>& b);
};

}  // namespace ish
