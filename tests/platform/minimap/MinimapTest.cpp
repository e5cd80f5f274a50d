/*
 * Takes one minimap through adding, hiding, showing and removing icons, then destroys a tracked
 * object, in an engine with a bare scene; hiding keeps an icon's entry, removing drops it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/minimap/Minimap.h"

using namespace ish;

TEST(Minimap, IconsShowHideAndGoWithTheirObjects) {
  Engine engine{EngineConfig{.echoLog = false}};
  engine.SetSceneLoader([](const std::string&, Scene&) { return std::string{}; });
  engine.LoadSceneNow("Map");
  auto* map = engine.CreateObject("Minimap")->AddComponent<Minimap>();
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B");
  map->SetTarget(a);
  EXPECT_EQ(map->Target(), a);

  map->AddIcon(a);
  map->AddIcon(b);
  EXPECT_EQ(map->IconCount(), 2);
  map->HideIcon(a);
  EXPECT_TRUE(map->HasIcon(a));
  EXPECT_FALSE(map->IconVisible(a));
  map->ShowIcon(a);
  EXPECT_TRUE(map->IconVisible(a));
  map->RemoveIcon(a);
  EXPECT_FALSE(map->HasIcon(a));
  map->ShowIcon(a);  // a removed icon does not come back
  EXPECT_FALSE(map->HasIcon(a));

  engine.Destroy(b);
  // The count is read after a full frame, giving the destruction time to reach the map.
  engine.Frame();
  EXPECT_EQ(map->IconCount(), 0) << "a destroyed object's icon is gone";
  EXPECT_EQ(map->Target(), a);
}
