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

// A list kept from an earlier step must be what a fresh walk of the tree finds now, whatever
// changed in between: the kept list is only a shortcut.
TEST(TargetScan, AKeptListFollowsEveryChangeOfTheTree) {
  struct Case {
    const char* what;
    void (*change)(Engine&, GameObject* a, GameObject* b, GameObject* holder);
  };
  const Case cases[] = {
      {"nothing", [](Engine&, GameObject*, GameObject*, GameObject*) {}},
      {"a tag changes", [](Engine&, GameObject* a, GameObject*, GameObject*) { a->tag = "Untagged"; }},
      {"an object takes the tag", [](Engine&, GameObject*, GameObject*, GameObject* h) { h->tag = "Enemy"; }},
      {"an object switches off", [](Engine&, GameObject* a, GameObject*, GameObject*) { a->SetActive(false); }},
      {"a parent switches off", [](Engine&, GameObject*, GameObject*, GameObject* h) { h->SetActive(false); }},
      {"a new object", [](Engine& e, GameObject*, GameObject*, GameObject*) { e.CreateObject("C")->tag = "Enemy"; }},
      {"an untagged object", [](Engine& e, GameObject*, GameObject*, GameObject*) { e.CreateObject("D"); }},
      {"a copy of a tagged one", [](Engine& e, GameObject* a, GameObject*, GameObject*) { e.Instantiate(a); }},
      {"an object is destroyed", [](Engine& e, GameObject* a, GameObject*, GameObject*) { e.Destroy(a); }},
      {"siblings swap", [](Engine&, GameObject* a, GameObject*, GameObject*) { a->transform().SetAsLastSibling(); }},
      {"a move under another parent", [](Engine&, GameObject* a, GameObject*, GameObject* h) {
         a->transform().SetParent(&h->transform());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e{EngineConfig{.echoLog = false}};
    GameObject* a = e.CreateObject("A");
    a->tag = "Enemy";
    GameObject* holder = e.CreateObject("Holder");
    GameObject* b = e.CreateObject("B", holder);
    b->tag = "Enemy";
    e.Frame();
    ASSERT_EQ(TaggedObjects(e, {"Enemy"}).size(), 2u);
    ASSERT_EQ(TaggedObjects(e, {"Untagged"}).size(), 1u);
    c.change(e, a, b, holder);
    e.Frame();
    e.Frame();  // the next steps ask again
    for (const char* tag : {"Enemy", "Untagged"}) {
      std::vector<GameObject*> fresh;
      auto visit = [&](GameObject& g) {
        if (g.tag == tag) fresh.push_back(&g);
      };
      e.WalkActive(visit);
      EXPECT_EQ(TaggedObjects(e, {tag}), fresh) << tag;
    }
  }
}

// Only the tags some list is gathered by count their objects coming and going; a tag first asked
// for after other lists were kept counts from then on.
TEST(TargetScan, ATagFirstAskedForLaterCountsFromThen) {
  Engine e{EngineConfig{.echoLog = false}};
  GameObject* enemy = e.CreateObject("Enemy");
  enemy->tag = "Enemy";
  GameObject* player = e.CreateObject("Player");
  player->tag = "Player";
  GameObject* shot = e.CreateObject("Shot");
  shot->tag = "Shot";
  e.Frame();
  ASSERT_EQ(TaggedObjects(e, {"Enemy"}).size(), 1u);
  e.Frame();
  shot->SetActive(false);  // no list is gathered by its tag
  e.Frame();
  EXPECT_EQ(TaggedObjects(e, {"Enemy"}), std::vector<GameObject*>{enemy});
  ASSERT_EQ(TaggedObjects(e, {"Player"}), std::vector<GameObject*>{player});
  e.Frame();
  player->SetActive(false);
  e.Frame();
  EXPECT_TRUE(TaggedObjects(e, {"Player"}).empty());
  enemy->SetActive(false);
  e.Frame();
  EXPECT_TRUE(TaggedObjects(e, {"Enemy"}).empty());
}
