// A gun with a ScreenPoint turns to what lies under its pixel as the main camera sees it now,
// whatever about the camera, the screen or the gun changed since the last frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/player/ScreenPoint.h"

using namespace ish;

namespace {

// The camera, the screen and the gun can each be changed on their own here, and the place the gun
// should look at is worked out separately by `Struck`.
struct AimScene {
  Engine engine{EngineConfig{.echoLog = false}};
  PhysicsWorld& physics = engine.AddModule<PhysicsWorld>(engine);
  Camera* cam = nullptr;
  ScreenPoint* aim = nullptr;

  void Box(const char* name, Vec3 at, Vec3 size) {
    GameObject* g = engine.CreateObject(name);
    g->transform().SetPosition(at);
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    // The size is changed after the collider was added, so the collider has to be told or it could
    // go on with its old shape.
    b->ShapeChanged();
  }
  AimScene() {
    Screen::Set(engine, 800, 600);
    // A wall of crates ahead, and a thin pane just past the near plane.
    for (int i = -3; i <= 3; ++i) Box("Crate", {3.0f * float(i), 0, 12.0f + float(i)}, {3, 20, 1});
    Box("Pane", {0, 0, 0.5f}, {0.4f, 0.4f, 0.1f});
    GameObject* c = engine.CreateObject("Main Camera");
    c->tag = "MainCamera";
    cam = c->AddComponent<Camera>();
    GameObject* rig = engine.CreateObject("Rig");  // the camera rides on it, as in the game
    rig->transform().SetPosition({0, 0, 0});
    c->transform().SetParent(&rig->transform(), false);
    GameObject* gun = engine.CreateObject("Gun");
    gun->transform().SetPosition({0, -2, 0});
    aim = gun->AddComponent<ScreenPoint>();
    aim->offset = {40, 0};
    cam->nearClipPlane = 0.8f;  // past the pane
  }
  // Where the aimed ray strikes, asked of the camera afresh.
  Vec3 Struck() {
    const int w = Screen::Width(engine), h = Screen::Height(engine);
    const Vec2 px = aim->AimPixel(w, h);
    RaycastHit hit;
    EXPECT_TRUE(physics.Raycast(cam->ScreenPointToRay(Vec3{px.x, px.y, 0}), hit, PhysicsWorld::kInfinity));
    return hit.point;
  }
  Vec3 Facing() { return aim->transform().forward(); }
  Vec3 Towards(Vec3 p) { return (p - aim->transform().position()).Normalized(); }
};

// All changes are made to one scene and add up, so a later case starts from what the earlier ones
// left. A dot product above 0.99999 allows the gun about a quarter of a degree of error.
TEST(ScreenPointAim, FollowsEveryChangeOfCameraScreenAndPixel) {
  AimScene s;
  s.engine.Frame(1.0f / 60);
  Vec3 before = s.Struck();
  EXPECT_GT(Dot(s.Facing(), s.Towards(before)), 0.99999f);
  struct Change {
    const char* what;
    std::function<void(AimScene&)> make;
    // False for the cases that touch only the gun: the struck point stays where it was, and the
    // gun has to turn back to it.
    bool movesAim = true;
  };
  const Change changes[] = {
      {"the camera's rig moves", [](AimScene& a) { a.cam->transform().parent()->SetPosition({2.5f, 0, 0}); }},
      {"the camera moves on its rig", [](AimScene& a) { a.cam->transform().localPosition = {-4, 1, 0}; }},
      {"the camera turns", [](AimScene& a) { a.cam->transform().SetRotation(Quat::Euler(0, 12, 0)); }},
      {"the view narrows", [](AimScene& a) { a.cam->fieldOfView = 25; }},
      {"the screen changes size, the pixel staying",
       [](AimScene& a) {
         Screen::Set(a.engine, 500, 700);
         // Keeps the pixel at (440, 300): 800 / 2 + 40 and 600 / 2 before, 500 / 2 + 190 and 700 /
         // 2 - 50 now. Only the screen's size differs.
         a.aim->offset = {190, -50};
       }},
      {"the pixel moves", [](AimScene& a) { a.aim->offset = {-90, 10}; }},
      {"the near plane comes in before the pane",
       [](AimScene& a) {
         a.cam->transform().SetRotation(Quat::Identity());
         a.cam->transform().localPosition = {};
         a.cam->transform().parent()->SetPosition({});
         a.aim->offset = {};
         a.cam->fieldOfView = 60;
         // The camera is first put back to look straight ahead, and a frame is run with the old
         // near plane. What the gun sees next then differs by the near plane alone.
         a.engine.Frame(1.0f / 60);
         // The pane's front is at z = 0.45, so a near plane of 0.3 lets the ray strike it where
         // 0.8 began behind it.
         a.cam->nearClipPlane = 0.3f;
       }},
      {"the gun moves", [](AimScene& a) { a.aim->transform().SetPosition({1, -2, 0.5f}); }, false},
      {"something else turns the gun", [](AimScene& a) { a.aim->transform().SetRotation(Quat::Euler(0, 90, 0)); },
       false},
  };
  for (const Change& c : changes) {
    c.make(s);
    s.engine.Frame(1.0f / 60);
    const Vec3 now = s.Struck();
    // Guards the test itself: a change that left the aim in place would let a gun that never
    // turned pass.
    if (c.movesAim) EXPECT_GT((now - before).Magnitude(), 0.05f) << c.what << ": the case must move the aim";
    EXPECT_GT(Dot(s.Facing(), s.Towards(now)), 0.99999f) << c.what;
    // The next case is measured against this state, as the changes are not undone.
    before = now;
  }
}

}  // namespace
