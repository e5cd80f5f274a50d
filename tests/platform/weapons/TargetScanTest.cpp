// The tagged-object lists homing shots share: one set per engine, each list stable while others
// are first asked for.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/weapons/TargetScan.h"

using namespace ish;

namespace {
void Tagged(Engine& e, const char* name, const char* tag) { e.CreateObject(name)->tag = tag; }
}  // namespace

TEST(TargetScan, ListsStayTheirEnginesAndStayPut) {
  Engine a{EngineConfig{.echoLog = false}};
  Engine b{EngineConfig{.echoLog = false}};
  Tagged(a, "EnemyA", "Enemy");
  Tagged(a, "PlayerA", "Player");
  Tagged(b, "EnemyB1", "Enemy");
  Tagged(b, "EnemyB2", "Enemy");

  const std::vector<GameObject*>& enemiesA = TaggedObjects(a, {"Enemy"});
  ASSERT_EQ(enemiesA.size(), 1u);
  // Asking for new tag lists, here and in another live engine, must neither move nor refill it.
  EXPECT_EQ(TaggedObjects(a, {"Player"}).size(), 1u);
  EXPECT_EQ(TaggedObjects(a, {"Player", "Enemy"}).size(), 2u);
  EXPECT_EQ(TaggedObjects(b, {"Enemy"}).size(), 2u);
  ASSERT_EQ(enemiesA.size(), 1u);
  EXPECT_EQ(enemiesA[0]->name, "EnemyA");
}
