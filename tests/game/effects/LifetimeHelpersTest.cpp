/*
 * Exercises components that tie an object's life or visibility to time, to another object or to a
 * path. Timed removal is probed just before and just after each deadline, companions and map icons
 * by toggling their owner, and the path rider by stepping single frames until it is gone. Objects
 * expected to be destroyed are held through Ref, which turns false once the object no longer
 * exists.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/effects/AutoDestroy.h"
#include "game/effects/DestroyAfterSetTime.h"
#include "game/effects/DestroyDelayed.h"
#include "game/effects/Hide_Minimap_Item.h"
#include "game/effects/OnDisableIcon.h"
#include "game/effects/WaypointRider.h"
#include "platform/minimap/Minimap.h"

using namespace ish;

namespace {

struct World {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* Obj(const std::string& n, bool active = true) {
    GameObject* g = engine.CreateObject(n);
    g->SetActive(active);
    return g;
  }
  bool Alive(const Ref<GameObject>& r) { return static_cast<bool>(r); }
};

TEST(LifetimeHelpers, OnceFromTheFirstStartOrAgainAfterEachShowing) {
  World w;
  Ref<GameObject> specific = w.Obj("Blast");
  specific->AddComponent<DestroyAfterSpecificTime>()->time = 1;
  Ref<GameObject> autoGone = w.Obj("Debris");
  autoGone->AddComponent<AutoDestroy>()->timeLeft = 2;
  // Stays inactive through the first phase, so its 1.5 s countdown has nothing to start it until
  // it is shown.
  Ref<GameObject> pooled = w.Obj("Spark", false);
  pooled->AddComponent<DestroyDelayed>()->destroyTime = 1.5f;

  w.engine.AdvanceGameSeconds(0.95);
  EXPECT_TRUE(w.Alive(specific));
  // Moves from 0.95 s to 1.05 s, across the 1 s deadline; the next advance reaches 2.05 s and
  // crosses the 2 s one.
  w.engine.AdvanceGameSeconds(0.1);
  EXPECT_FALSE(w.Alive(specific));
  EXPECT_TRUE(w.Alive(autoGone));
  w.engine.AdvanceGameSeconds(1.0);
  EXPECT_FALSE(w.Alive(autoGone));
  EXPECT_TRUE(w.Alive(pooled)) << "never shown: nothing scheduled";

  pooled->SetActive(true);
  w.engine.AdvanceGameSeconds(1.4);
  EXPECT_TRUE(w.Alive(pooled));
  // Counted from the showing this is 1.55 s, just past destroyTime.
  w.engine.AdvanceGameSeconds(0.15);
  EXPECT_FALSE(w.Alive(pooled));
}

TEST(LifetimeHelpers, CompanionsAndMinimapIconsFollowTheirObject) {
  World w;
  auto* map = w.Obj("Minimap")->AddComponent<Minimap>();
  GameObject* badge = w.Obj("AdBadge", false);
  GameObject* shop = w.Obj("ShopButton", false);
  shop->AddComponent<OnDisableIcon>()->iconAds = {badge};
  GameObject* car = w.Obj("ParkedCar", false);
  // The icon is registered while the car is still inactive, so the component finds it when the car
  // is first shown.
  map->AddIcon(car);
  car->AddComponent<Hide_Minimap_Item>();

  shop->SetActive(true);
  EXPECT_TRUE(badge->activeSelf());
  shop->SetActive(false);
  EXPECT_FALSE(badge->activeSelf());
  badge->SetActive(false);
  shop->SetActive(true);
  EXPECT_TRUE(badge->activeSelf()) << "shown whatever state it was in";

  car->SetActive(true);
  EXPECT_TRUE(map->IconVisible(car));
  car->SetActive(false);
  EXPECT_FALSE(map->IconVisible(car));
  car->SetActive(true);
  EXPECT_TRUE(map->IconVisible(car));
}

TEST(LifetimeHelpers, WaypointRiderFollowsThePathInOrderAndGoesAtTheEnd) {
  World w;
  GameObject* path = w.Obj("Waypoints");
  for (Vec3 p : {Vec3{0, 0, 3}, Vec3{3, 0, 3}, Vec3{3, 0, 0}}) {
    // The points become children of the path in the order listed, which is the order the rider
    // must visit them in.
    GameObject* pt = w.engine.CreateObject("Point", path);
    pt->transform().localPosition = p;
  }
  Ref<GameObject> rider = w.Obj("Rider");
  auto* r = rider->AddComponent<WaypointRider>();
  r->movementSpeed = 3;
  std::vector<int> targets;
  float maxX = 0;
  // The 20 s limit ends the loop if the rider is never removed; the expectation after it then
  // fails instead of the test hanging.
  while (rider && w.engine.time().time < 20) {
    w.engine.Frame();
    // The frame may have destroyed the rider, and r with it, so r must not be read past this point
    // without the check.
    if (!rider) break;
    // Records a target only when it changes, which turns hundreds of frames into the sequence 0,
    // 1, 2.
    if (targets.empty() || targets.back() != r->targetWaypoint()) targets.push_back(r->targetWaypoint());
    maxX = std::max(maxX, rider->transform().position().x);
    if (r->targetWaypoint() == 1 && rider->transform().position().x > 0.5f)
      EXPECT_GT(rider->transform().forward().x, 0.5f) << "turned towards the second point";
  }
  EXPECT_FALSE(rider) << "removed at the last point";
  EXPECT_EQ(targets, (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(maxX, 3, 0.1f);
  // Three legs of 3 m each, starting from the origin; the upper bound leaves 0.3 s for turning and
  // frame rounding.
  EXPECT_GT(w.engine.time().time, 3.0) << "9 m at 3 m/s takes about 3 s";
  EXPECT_LT(w.engine.time().time, 3.3);
}

}  // namespace
