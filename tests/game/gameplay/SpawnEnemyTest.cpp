/*
 * Checks where the game manager and the open-world markers place enemies, and of which kind. Tests
 * build a small world, set the manager's arrays and counters, call a spawn method or let game time
 * run, and then read the copies back from the engine. The first SpawnEnemy call places a whole
 * wave and later calls place one enemy each, so the number of calls before a check matters. Draws
 * are random, which is why several tests repeat them and check ranges or sets.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameplayWorld.h"
#include "game/gameplay/EnemyInstantiatePosition.h"

using namespace ish;
using namespace ish::test;

namespace {

// Where each spawned enemy stands and which kind it is, in creation order.
struct Placed {
  int point;
  int kind;
};

// Reports only enemies that are not in before, so a caller can pass the last snapshot and get just
// the new ones. Any name other than EnemyA or EnemyB is counted as kind 2.
std::vector<Placed> Placements(GameplayWorld& w, const std::vector<GameObject*>& before) {
  std::vector<Placed> out;
  for (GameObject* e : w.Spawned()) {
    if (std::find(before.begin(), before.end(), e) != before.end()) continue;
    int kind = e->name == "EnemyA" ? 0 : e->name == "EnemyB" ? 1 : 2;
    out.push_back({w.PointOf(e), kind});
  }
  return out;
}

TEST(SpawnEnemy, FirstWaveTakesDistinctPointsOneToFourAndStartsWithEntryZero) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    GameplayWorld w;
    w.engine.random().Seed(seed);
    w.StartIn(0, 5);
    w.engine.AdvanceGameSeconds(2.1);
    auto wave = Placements(w, {});
    ASSERT_EQ(wave.size(), 4u);
    std::set<int> points;
    for (auto& p : wave) points.insert(p.point);
    EXPECT_EQ(points, (std::set<int>{1, 2, 3, 4})) << "seed " << seed;
    EXPECT_EQ(wave[0].kind, 0) << "the first enemy of a level is entry 0";
    EXPECT_EQ(w.gm->alwaysActiveEnemies, 4);
  }
}

TEST(SpawnEnemy, ReplacementsNeverReuseTheLastPointOrTheWavePointsStillTaken) {
  GameplayWorld w;
  w.StartIn(0, 5);
  w.engine.AdvanceGameSeconds(2.1);
  std::vector<GameObject*> seen = w.Spawned();
  std::vector<int> wavePoints = w.gm->randomPoints;
  std::set<int> kinds;
  int previous = -1;
  for (int i = 0; i < 200; ++i) {
    w.gm->SpawnEnemy();
    auto added = Placements(w, seen);
    ASSERT_EQ(added.size(), 1u) << "a replacement is one enemy";
    seen = w.Spawned();
    int p = added[0].point;
    EXPECT_NE(p, previous) << "replacement " << i;
    EXPECT_NE(p, 5) << "the last spawn point is never drawn";
    // Entry 0 is left out: the point held there may be drawn again, while those of the later
    // entries stay barred for all 200 replacements.
    for (size_t k = 1; k < wavePoints.size(); ++k) EXPECT_NE(p, wavePoints[k]);
    kinds.insert(added[0].kind);
    previous = p;
  }
  EXPECT_EQ(w.gm->alwaysActiveEnemies, 1);
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2})) << "kinds drawn from the first enemyCounter entries";
}

TEST(SpawnEnemy, AdvancedTierDrawsOnlyFromItsOwnArray) {
  GameplayWorld w;
  w.prefs.SetInt("mode", 3);
  w.prefs.SetInt("advanced", 1);
  w.Build();
  GameObject* tier2 = w.Obj("Tier2Enemy", nullptr, false);
  w.gm->Advancedmode_enemies_1 = {w.kinds[0]};
  w.gm->Advancedmode_enemies_2 = {tier2};
  w.gm->advancedCounter1 = 1;
  w.gm->advancedCounter2 = 1;
  w.Begin();
  w.gm->SpawnEnemy();
  for (int i = 0; i < 10; ++i) w.gm->SpawnEnemy();
  // One template, a wave of 4 from the first call and 10 single enemies from the loop make 15.
  EXPECT_EQ(w.engine.FindAllNamed("Tier2Enemy").size(), 15u);
  EXPECT_TRUE(w.Spawned().empty());
}

TEST(SpawnEnemy, AFullBoardIsReportedInsteadOfLooping) {
  GameplayWorld w;
  w.prefs.SetInt("mode", 1);
  w.Build();
  w.gm->alwaysActiveEnemies = 3;  // six points give 1..4 to the wave; ask for more than fit
  w.Begin();
  w.gm->alwaysActiveEnemies = 5;
  // Kept as long as the enemy count. The wave can use points 1 to 4 only, so four enemies are
  // placed and the fifth finds none free.
  w.gm->randomPoints.assign(5, 0);
  w.gm->SpawnEnemy();
  EXPECT_EQ(w.Spawned().size(), 4u);
  EXPECT_GT(w.engine.log().ErrorCount(), 0u);
}

TEST(SpawnEnemy, AWaveOfZeroSpawnsNothingAndLaterCallsPlaceOne) {
  GameplayWorld w;
  w.prefs.SetInt("mode", 1);
  w.Build();
  w.gm->alwaysActiveEnemies = 0;
  w.Begin();
  // The first call counts as the wave even with nothing to place, so the next one already works as
  // a replacement and adds a single enemy.
  w.gm->SpawnEnemy();
  EXPECT_TRUE(w.Spawned().empty());
  w.gm->SpawnEnemy();
  EXPECT_EQ(w.Spawned().size(), 1u);
}

TEST(SpawnEnemy, CheckSpawnRandAndOpenWorldIds) {
  GameplayWorld w;
  w.StartIn(1, 0);
  // CheckSpawnRand answers whether a point is still free: 3 and 1 are in the list and give false,
  // 0 is not and gives true.
  w.gm->randomPoints = {3, 1};
  EXPECT_FALSE(w.gm->CheckSpawnRand(3));
  EXPECT_FALSE(w.gm->CheckSpawnRand(1));
  EXPECT_TRUE(w.gm->CheckSpawnRand(0));
  w.gm->Enemies_OpenWorld = {w.kinds[0], w.kinds[1]};
  EXPECT_EQ(w.gm->GetEnemyWithID(1), w.kinds[1]);
  EXPECT_EQ(w.gm->GetEnemyWithID(9), nullptr);
}

TEST(SpawnEnemyOnce, PlacesOneEnemyWhileBelowTheWaveAndOnlyOnce) {
  GameplayWorld w;
  w.StartIn(1, 0);
  w.gm->num = 3;
  w.gm->SpawnEnemyOnce(0);
  EXPECT_EQ(w.Spawned().size(), 1u);
  EXPECT_GE(w.PointOf(w.Spawned()[0]), 0);
  EXPECT_LT(w.PointOf(w.Spawned()[0]), 5);
  EXPECT_TRUE(w.gm->spOnce);
  w.gm->SpawnEnemyOnce(0);
  EXPECT_EQ(w.Spawned().size(), 1u);

  GameplayWorld full;
  full.StartIn(1, 0);
  // With num at 4 the wave is full and nothing is placed, yet spOnce is set all the same, so the
  // one attempt is used up.
  full.gm->num = 4;
  full.gm->SpawnEnemyOnce(0);
  EXPECT_TRUE(full.Spawned().empty());
  EXPECT_TRUE(full.gm->spOnce);
}

TEST(SpawnEnemyCarAi, NeverUsesTheLastAerialPointAndDrawsTheFirstThreeKinds) {
  GameplayWorld w;
  w.StartIn(1, 0);
  for (int i = 0; i < 3; ++i) {
    GameObject* p = w.Obj("Air" + std::to_string(i));
    // The points stand at z 0, 100 and 200, so the limit of 150 below tells the last one from the
    // other two.
    p->transform().localPosition = {0, 50, 100.0f * i};
    w.gm->CarSpawnAi.emplace_back(p);
  }
  GameObject* fourth = w.Obj("Flyer3", nullptr, false);
  std::vector<GameObject*> flyers;
  for (int i = 0; i < 3; ++i) flyers.push_back(w.Obj("Flyer" + std::to_string(i), nullptr, false));
  for (GameObject* f : flyers) w.gm->FlyingEnemy.emplace_back(f);
  w.gm->FlyingEnemy.emplace_back(fourth);
  for (int i = 0; i < 60; ++i) w.gm->SpawnEnemyCarAi();
  int made = 0;
  for (int i = 0; i < 4; ++i) {
    for (GameObject* g : w.engine.FindAllNamed("Flyer" + std::to_string(i))) {
      if (g == fourth || std::find(flyers.begin(), flyers.end(), g) != flyers.end()) continue;
      EXPECT_LT(i, 3) << "only the first three kinds";
      EXPECT_LT(g->transform().position().z, 150.0f) << "never the last aerial point";
      ++made;
    }
  }
  EXPECT_EQ(made, 60);
}

// Spawn markers of the open world.
struct MarkerWorld : GameplayWorld {
  GameObject* marker = nullptr;
  EnemyInstantiatePosition* m = nullptr;
  std::vector<GameObject*> ids;
  MarkerWorld() {
    StartIn(2, 0);
    for (int i = 0; i < 9; ++i) ids.push_back(Obj("Kind" + std::to_string(i), nullptr, false));
    for (GameObject* k : ids) gm->Enemies_OpenWorld.emplace_back(k);
    // The marker starts inactive so that a test can set its flags and delay before the first
    // enable starts a spawn.
    marker = Obj("Marker", nullptr, false);
    marker->transform().localPosition = {5, 0, 7};
    m = marker->AddComponent<EnemyInstantiatePosition>();
    m->spawnTime = 1;
  }
  // One is taken off for the template, which carries the same name as its copies.
  int Count(int id) { return static_cast<int>(engine.FindAllNamed("Kind" + std::to_string(id)).size()) - 1; }
};

TEST(EnemyInstantiatePosition, FirstFlagInTableOrderWinsAndSpawnsAtTheMarkerAfterItsDelay) {
  MarkerWorld w;
  // Both flags are set, but isBoss1 is looked at before isType2: id 1 is spawned and id 4 is not.
  w.m->isBoss1 = true;
  w.m->isType2 = true;
  w.marker->SetActive(true);
  EXPECT_EQ(w.m->GM.get(), w.gm);
  w.engine.AdvanceGameSeconds(0.9);
  EXPECT_EQ(w.Count(1), 0);
  w.engine.AdvanceGameSeconds(0.2);
  ASSERT_EQ(w.Count(1), 1);
  EXPECT_EQ(w.Count(4), 0);
  GameObject* made = w.engine.FindAllNamed("Kind1").back();
  EXPECT_EQ(made->transform().position(), (Vec3{5, 0, 7}));
}

TEST(EnemyInstantiatePosition, PlainMarkerSpawnsOnEveryEnableKillBaseOnlyOnce) {
  MarkerWorld w;
  w.m->isType1 = true;
  w.marker->SetActive(true);
  w.engine.AdvanceGameSeconds(1.1);
  w.marker->SetActive(false);
  w.marker->SetActive(true);
  w.engine.AdvanceGameSeconds(1.1);
  EXPECT_EQ(w.Count(0), 2);

  // Unflagged after a flagged spawn: the remembered kind.
  w.m->isType1 = false;
  w.marker->SetActive(false);
  w.marker->SetActive(true);
  w.engine.AdvanceGameSeconds(1.1);
  EXPECT_EQ(w.Count(0), 3);

  MarkerWorld k;
  k.m->isKillBaseEnabler = true;
  k.m->isDragon = true;
  k.marker->SetActive(true);
  k.engine.AdvanceGameSeconds(1.2);
  k.marker->SetActive(false);
  k.marker->SetActive(true);
  // The second enable gets a full two seconds, twice the delay, and still spawns nothing because
  // isOnce was set by the first.
  k.engine.AdvanceGameSeconds(2);
  EXPECT_EQ(k.Count(8), 1);
  EXPECT_TRUE(k.m->isOnce);
}

TEST(EnemyInstantiatePosition, RandomMarkerDrawsIdsZeroToThree) {
  MarkerWorld w;
  w.m->isRandom = true;
  w.m->isBoss4 = true;  // ignored when random
  w.m->spawnTime = 0;
  w.marker->SetActive(true);
  w.engine.Frame();
  for (int i = 0; i < 40; ++i) {
    w.marker->SetActive(false);
    w.marker->SetActive(true);
    w.engine.Frame();
  }
  int low = 0;
  for (int id = 0; id < 4; ++id) low += w.Count(id);
  // One enable before the loop and 40 within it give 41 spawns, all of them among ids 0 to 3.
  EXPECT_EQ(low, 41);
  for (int id = 4; id < 9; ++id) EXPECT_EQ(w.Count(id), 0);
}

}  // namespace
