/*
 * Checks how the player's saved robot choice reaches its paint and its button icons, and how an
 * aura follows the robot while it transforms. The choice is read from the `VehicleIndex`
 * preference when a component is enabled. The tests therefore write the preference first, build
 * the object inactive, fill in its fields and only then switch it on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/player/CharacterBtns.h"
#include "game/player/OnEnablerobottransform.h"
#include "game/player/TransformationTextures.h"

using namespace ish;

namespace {

struct World {
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs& prefs = engine.AddModule<Prefs>(std::filesystem::path{});
  GameObject* Obj(const std::string& n, bool active = true) {
    GameObject* g = engine.CreateObject(n);
    g->SetActive(active);
    return g;
  }
};

// The materials differ only in name, which is how the tests tell afterwards which one was put on.
MaterialPtr Mat(const std::string& name) {
  auto m = std::make_shared<Material>();
  m->name = name;
  return m;
}

// Choice 2 takes the third entry of both lists. The body has two slots, the first for the body
// paint and the second for the side paint, while the arm gets the side paint alone.
TEST(TransformationTextures, PaintsTheChosenRobotThenRemovesItself) {
  World w;
  w.prefs.SetInt("VehicleIndex", 2);
  GameObject* body = w.Obj("Body");
  body->AddComponent<MeshRenderer>()->SetMaterials({Mat("old0"), Mat("old1")});
  GameObject* arm = w.Obj("Arm");
  arm->AddComponent<MeshRenderer>()->SetMaterials({Mat("oldArm")});
  GameObject* robot = w.Obj("Robot", false);
  auto* t = robot->AddComponent<TransformationTextures>();
  t->RobotBody = {body};
  t->RobotSide = {arm};
  t->_Robottexture = {Mat("b0"), Mat("b1"), Mat("b2")};
  t->_Robotsidetexture = {Mat("s0"), Mat("s1"), Mat("s2")};
  // The component is going to remove itself, which would leave the plain pointer `t` dangling. The
  // Ref turns false instead and can be tested.
  Ref<TransformationTextures> handle = t;
  robot->SetActive(true);

  auto bodyMats = body->GetComponent<MeshRenderer>()->sharedMaterials();
  // ASSERT stops the test here if the count is wrong, as the next lines index both slots.
  ASSERT_EQ(bodyMats.size(), 2u);
  EXPECT_EQ(bodyMats[0]->name, "b2");
  EXPECT_EQ(bodyMats[1]->name, "s2");
  EXPECT_EQ(arm->GetComponent<MeshRenderer>()->sharedMaterial()->name, "s2");
  EXPECT_EQ(handle->vIndex, 2);
  // 1.9 s and then 2.1 s in total enclose the removal at 2 s.
  w.engine.AdvanceGameSeconds(1.9);
  EXPECT_TRUE(handle);
  w.engine.AdvanceGameSeconds(0.2);
  EXPECT_FALSE(handle) << "gone 2 s after the robot appeared";
}

TEST(TransformationTextures, AChoiceWithoutPaintLeavesTheRobotAsIs) {
  World w;
  // Index 5 lies past the end of lists that hold one paint each. The component has to log an error
  // and keep the old material.
  w.prefs.SetInt("VehicleIndex", 5);
  GameObject* body = w.Obj("Body");
  body->AddComponent<MeshRenderer>()->SetMaterials({Mat("old0"), Mat("old1")});
  GameObject* robot = w.Obj("Robot", false);
  auto* t = robot->AddComponent<TransformationTextures>();
  t->RobotBody = {body};
  t->_Robottexture = {Mat("b0")};
  t->_Robotsidetexture = {Mat("s0")};
  robot->SetActive(true);
  EXPECT_EQ(body->GetComponent<MeshRenderer>()->sharedMaterials()[0]->name, "old0");
  EXPECT_GT(w.engine.log().ErrorCount(), 0u);
}

TEST(CharacterBtns, IconsFollowTheRobotChoice) {
  struct Case {
    int choice;
    const char *vehicle, *flying, *animal;
  };
  // Choices 0 and 1 have their own icons. Choice 7 gets the same ones as 2, so a number above the
  // known robots still shows a full set.
  for (Case c : {Case{0, "car", "drone", "wolf"}, Case{1, "bus", "minidragon", "elephant"},
                 Case{2, "truck", "helicopter", "lion"}, Case{7, "truck", "helicopter", "lion"}}) {
    World w;
    w.prefs.SetInt("VehicleIndex", c.choice);
    GameObject* g = w.Obj("Buttons", false);
    auto* b = g->AddComponent<CharacterBtns>();
    b->robotToVehicle = w.Obj("V")->AddComponent<Image>();
    b->robottoFlying = w.Obj("F")->AddComponent<Image>();
    b->robottoAnimals = w.Obj("A")->AddComponent<Image>();
    // Each sprite field is given its own name as its value, so a wrong pick shows in the failure
    // message as the field it came from.
    b->car = "car", b->drone = "drone", b->wolf = "wolf";
    b->bus = "bus", b->minidragon = "minidragon", b->elephant = "elephant";
    b->truck = "truck", b->helicopter = "helicopter", b->lion = "lion";
    g->SetActive(true);
    EXPECT_EQ(b->robotToVehicle->sprite, c.vehicle) << c.choice;
    EXPECT_EQ(b->robottoFlying->sprite, c.flying) << c.choice;
    EXPECT_EQ(b->robottoAnimals->sprite, c.animal) << c.choice;
  }
}

TEST(OnEnablerobottransform, AuraFollowsTheTransformingRobot) {
  World w;
  GameObject* morph = w.Obj("Morph", false);
  auto* o = morph->AddComponent<OnEnablerobottransform>();
  // The aura starts switched off, so finding it active shows that enabling the robot turned it on.
  o->auratest = w.Obj("Aura", false);
  morph->SetActive(true);
  EXPECT_TRUE(o->auratest->activeSelf());
  morph->SetActive(false);
  EXPECT_FALSE(o->auratest->activeSelf());
}

}  // namespace
