/*
 * Checks how the main camera is chosen, how screen points and world rays convert into each other,
 * how an engine's screen size is set, and how a line's point list takes bad input. Each test
 * builds its own Engine and makes its objects in code, so no fixture files are needed. The main
 * camera tests change tags, enabled state and tree order, then ask Camera::main again; the
 * projection test sends pixels out as rays and brings points on them back as pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Screen.h"

using namespace ish;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* other = engine.CreateObject("Minimap Camera");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(engine), nullptr);
  GameObject* mainObj = engine.CreateObject("Main Camera");
  mainObj->tag = "MainCamera";
  Camera* cam = mainObj->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(engine), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(engine), nullptr);
  cam->SetEnabled(true);
  mainObj->SetActive(false);
  EXPECT_EQ(Camera::main(engine), nullptr);
  mainObj->SetActive(true);
  EXPECT_EQ(Camera::main(engine), cam);
  // The tag is read when asked, not when the camera came on.
  other->tag = "MainCamera";
  mainObj->tag = "Untagged";
  EXPECT_EQ(Camera::main(engine), other->GetComponent<Camera>());
}

TEST(Camera, MainAmongSeveralIsTheFirstInTheTreeAndGoesWithItsObject) {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* rig = engine.CreateObject("Rig");
  GameObject* late = engine.CreateObject("Late", rig);
  GameObject* early = engine.CreateObject("Early", rig);
  // Puts the later-created object first under the rig, so tree order disagrees with both creation
  // order and switch-on order. Only a search by tree order can then return earlyCam.
  early->transform().SetSiblingIndex(0);
  for (GameObject* g : {late, early}) g->tag = "MainCamera";
  Camera* lateCam = late->AddComponent<Camera>();  // switched on first
  Camera* earlyCam = early->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(engine), earlyCam);
  engine.Destroy(early);
  // The object only has to be gone after one step, not as soon as Destroy returns.
  engine.Step(1);
  EXPECT_EQ(Camera::main(engine), lateCam);
  Engine second{EngineConfig{.echoLog = false}};
  EXPECT_EQ(Camera::main(second), nullptr) << "another engine's cameras are not this one's";
}

TEST(Camera, ScreenPointsAndRaysAgree) {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* g = engine.CreateObject("Main Camera");
  g->transform().SetPosition({3, 2, -10});
  g->transform().SetEulerAngles({10, 30, 0});
  Camera* cam = g->AddComponent<Camera>();
  const Vec2 screen{1081, 607};  // odd sizes: the centre falls inside a pixel

  Ray centre = cam->ScreenPointToRay({540.5f, 303.5f, 0}, screen);
  ExpectNear(centre.direction, g->transform().forward());
  // The ray starts on the near plane, not at the camera's own position.
  ExpectNear(centre.origin, g->transform().position() + g->transform().forward() * cam->nearClipPlane);

  for (Vec3 px : {Vec3{0, 0, 0}, Vec3{1081, 607, 0}, Vec3{100, 500, 0}, Vec3{900, 20, 0}}) {
    SCOPED_TRACE(px.x);
    Ray r = cam->ScreenPointToRay(px, screen);
    // Any point along the ray must project back to the pixel it came from; 25 units out is just
    // one choice.
    Vec3 back = cam->WorldToScreenPoint(r.GetPoint(25), screen);
    EXPECT_NEAR(back.x, px.x, 0.05f);
    EXPECT_NEAR(back.y, px.y, 0.05f);
    EXPECT_GT(back.z, 0);
  }
  // The top edge of the view is half the field of view above the centre line.
  Ray top = cam->ScreenPointToRay({540.5f, 607, 0}, screen);
  // Pixel y 607 is the top, so screen y grows upwards. The 30 degrees are half of a 60 degree
  // vertical field of view, which the camera has by default, as none is set here.
  EXPECT_NEAR(Angle(top.direction, centre.direction), 30, 1e-2f);
  EXPECT_LT(cam->WorldToScreenPoint(g->transform().position() - g->transform().forward(), screen).z, 0)
      << "behind the camera";
}

TEST(Screen, DefaultsToLandscapeFullHdAndCanBeSet) {
  Engine engine{EngineConfig{.echoLog = false}};
  EXPECT_EQ(Screen::Size(engine), (Vec2{1920, 1080}));
  Screen::Set(engine, 1081, 0);
  EXPECT_EQ(Screen::Width(engine), 1081);
  EXPECT_EQ(Screen::Height(engine), 1) << "a zero size would break every projection";
  GameObject* g = engine.CreateObject("Cam");
  Camera* cam = g->AddComponent<Camera>();
  // The point lies straight ahead of an unmoved camera, so it lands at half the width set above:
  // 1081 / 2 = 540.5.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 540.5f, 1e-3f) << "the engine's screen is the default";
}

TEST(LineRenderer, PointsGrowShrinkAndRefuseBadIndexes) {
  Engine engine{EngineConfig{.echoLog = false}};
  auto* line = engine.CreateObject("Guide")->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(2, {1, 2, 3});
  EXPECT_EQ(line->GetPosition(2), (Vec3{1, 2, 3}));
  // With three points the valid indexes are 0 to 2. Both 3 and -1 are refused with one logged
  // error each, and neither makes the list grow.
  line->SetPosition(3, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(engine.log().ErrorCount(), 2u);
  line->SetPositionCount(1);
  EXPECT_EQ(line->positionCount(), 1);
  // A negative count is taken as zero.
  line->SetPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
}
