#include "engine/render/window/DrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/window/Frustum.h"
#include "engine/render/window/SceneScan.h"

using namespace ish;
using namespace ish::gl;

namespace {

constexpr Vec2 kScreen{1280, 720};
constexpr float kAspect = kScreen.x / kScreen.y;

Camera* MakeCamera(Engine& e, Vec3 at, Vec3 euler) {
  GameObject* g = e.CreateObject("Main Camera");
  g->transform().SetPosition(at);
  g->transform().SetEulerAngles(euler);
  Camera* c = g->AddComponent<Camera>();
  c->farClipPlane = 200;
  return c;
}

// The view test agrees with the camera's own projection: a small box around a point is seen
// exactly when the point lands on the screen between the near and far planes. Points close to
// an edge, where a box may poke into view, are left out.
TEST(Frustum, AgreesWithTheCameraProjection) {
  Engine engine{EngineConfig{.echoLog = false}};
  for (Vec3 euler : {Vec3{0, 0, 0}, Vec3{25, -40, 0}, Vec3{-10, 170, 5}}) {
    Camera* cam = MakeCamera(engine, {4, 3, -8}, euler);
    const Frustum view = Frustum::Of(*cam, kAspect);
    int seen = 0, unseen = 0;
    for (int x = -60; x <= 60; x += 7)
      for (int y = -20; y <= 40; y += 6)
        for (int z = -250; z <= 250; z += 11) {
          const Vec3 p{float(x), float(y), float(z)};
          const Vec3 s = cam->WorldToScreenPoint(p, kScreen);
          // A box 0.2 m across spans up to about 120 / depth pixels; that near an edge it may be either.
          const float margin = s.z > 0 ? 120 / s.z + 1 : 0;
          const bool onScreen = s.z > cam->nearClipPlane && s.z < cam->farClipPlane && s.x >= 0 && s.x <= kScreen.x &&
                                s.y >= 0 && s.y <= kScreen.y;
          const bool nearEdge = std::abs(s.z - cam->nearClipPlane) < 0.3f || std::abs(s.z - cam->farClipPlane) < 0.3f ||
                                std::abs(s.x) < margin || std::abs(s.x - kScreen.x) < margin ||
                                std::abs(s.y) < margin || std::abs(s.y - kScreen.y) < margin;
          if (s.z > -0.5f && (s.z <= 0 || nearEdge)) continue;
          const Aabb box{p - Vec3{0.1f, 0.1f, 0.1f}, p + Vec3{0.1f, 0.1f, 0.1f}};
          EXPECT_EQ(view.Sees(box), onScreen) << "point " << x << " " << y << " " << z << " at pixel " << s.x << " "
                                              << s.y << " depth " << s.z;
          (onScreen ? seen : unseen)++;
        }
    EXPECT_GT(seen, 50);
    EXPECT_GT(unseen, 50);
  }
}

TEST(Frustum, ABoxAcrossTheViewIsSeenThoughItsCornersAreNot) {
  Engine engine{EngineConfig{.echoLog = false}};
  Camera* cam = MakeCamera(engine, {0, 0, 0}, {0, 0, 0});
  const Frustum view = Frustum::Of(*cam, kAspect);
  EXPECT_TRUE(view.Sees({{-500, -1, 20}, {500, 1, 21}})) << "a wall wider than the view";
  EXPECT_TRUE(view.Sees({{-1, -1, -5}, {1, 1, 5}})) << "around the camera";
  EXPECT_FALSE(view.Sees({{-500, -1, -21}, {500, 1, -20}})) << "the same wall behind";
}

TEST(Frustum, AShadowReachesAlongTheSunlightToTheGround) {
  const Vec3 travel = Vec3{1, -1, 0}.Normalized();
  const Aabb pole{{-0.5f, 0, -0.5f}, {0.5f, 10, 0.5f}};
  const Aabb reach = ShadowReach(pole, travel);
  EXPECT_NEAR(reach.max.x, 10.5f, 1e-4f) << "the top's shadow lies 10 m downwind";
  EXPECT_NEAR(reach.min.x, -0.5f, 1e-4f);
  EXPECT_NEAR(reach.max.y, 10, 1e-4f);
  EXPECT_NEAR(reach.min.y, 0, 1e-4f);
}

class Scene : public ::testing::Test {
 protected:
  MeshRenderer* Add(const std::string& name, Vec3 at, Vec3 scale = Vec3::One()) {
    GameObject* g = engine.CreateObject(name);
    g->transform().SetPosition(at);
    g->transform().localScale = scale;
    g->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
    return g->AddComponent<MeshRenderer>();
  }
  std::vector<std::string> Names(const std::vector<size_t>& which) const {
    std::vector<std::string> out;
    for (size_t i : which) out.push_back(list.items()[i].renderer->gameObject()->name);
    return out;
  }
  void Collect() {
    scan.Run(engine);
    ASSERT_EQ(scan.camera, cam);
    list.Collect(scan.meshes, *cam, kAspect, kSun, true);
  }

  const Vec3 kSun = Vec3{0, -1, 1}.Normalized();  // low sun behind the camera: shadows fall forwards
  Engine engine{EngineConfig{.echoLog = false}};
  Camera* cam = MakeCamera(engine, {0, 2, 0}, {10, 0, 0});
  SceneScan scan;
  DrawList list;
};

// A fixture street: what is drawn, blended, left out, or kept only for its shadow.
TEST_F(Scene, KeepsWhatIsInViewOrShadedIntoItAndLeavesTheRestOut) {
  Add("Ahead", {0, 1, 20});
  Add("Glass", {2, 1, 15})->color.a = 0.5f;
  Add("Behind", {0, 1, -30});
  Add("TallBehind", {0, 20, -6}, {1, 40, 1});   // unseen, but its long shadow falls ahead
  Add("FlatBehind", {0, 0.01f, -6}, {1, 0.01f, 1});  // lies in the ground: no shadow
  Add("Off", {0, 1, 25})->SetEnabled(false);
  Add("NoShadow", {-2, 1, 22})->castShadows = false;
  Collect();
  EXPECT_EQ(Names(list.opaque()), (std::vector<std::string>{"Ahead", "NoShadow"}));
  EXPECT_EQ(Names(list.seeThrough()), (std::vector<std::string>{"Glass"}));
  EXPECT_EQ(Names(list.shadowCasters()), (std::vector<std::string>{"Ahead", "Glass", "TallBehind"}));
  EXPECT_EQ(list.culled(), 2u) << "Behind and FlatBehind";
}

TEST_F(Scene, AChangedMeshIsMeasuredAgain) {
  MeshRenderer* r = Add("Moved", {0, 1, 20});
  auto mesh = std::make_shared<Mesh>(*PrimitiveMesh(PrimitiveType::Box));
  r->gameObject()->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
  Collect();
  ASSERT_EQ(list.opaque().size(), 1u);
  // The same mesh now lies far to the side, out of view: stale bounds would still draw it.
  std::vector<Vec3> moved = mesh->vertices;
  for (Vec3& v : moved) v.x += 400;
  mesh->vertices = moved;  // the same storage, refilled
  mesh->MarkChanged();
  Collect();
  EXPECT_TRUE(list.opaque().empty());
  EXPECT_EQ(list.culled(), 1u);
  // Grown by appending (new storage): back in view without being told.
  mesh->Append(*PrimitiveMesh(PrimitiveType::Box), 0, Matrix4x4{});
  Collect();
  EXPECT_EQ(list.opaque().size(), 1u);
}

TEST_F(Scene, MirroredAndBuiltInSolidsAreMarked) {
  Add("Plain", {0, 1, 20});
  Add("Mirrored", {1, 1, 20}, {-1, 1, 1});
  Add("Floor", {0, 0, 20})->gameObject()->GetComponent<MeshFilter>()->primitive = PrimitiveType::Plane;
  Collect();
  ASSERT_EQ(list.items().size(), 3u);
  EXPECT_FALSE(list.items()[0].mirrored);
  EXPECT_TRUE(list.items()[1].mirrored);
  EXPECT_TRUE(list.items()[0].closed);
  EXPECT_FALSE(list.items()[2].closed) << "a plane is one-sided";
}

}  // namespace

namespace {

// One walk finds what the per-kind searches found: active objects only, and the camera that
// covers the rest: the deepest enabled one (a cut-scene's over the player's), at equal depth the
// tagged main camera.
TEST(SceneScan, PicksTheDeepestCameraTheMainOneAtEqualDepthAndSkipsInactiveObjects) {
  Engine engine{EngineConfig{.echoLog = false}};
  Camera* low = engine.CreateObject("Low")->AddComponent<Camera>();
  GameObject* mainObj = engine.CreateObject("Main");
  mainObj->tag = "MainCamera";
  Camera* tagged = mainObj->AddComponent<Camera>();
  Camera* cut = engine.CreateObject("CutScene")->AddComponent<Camera>();
  cut->depth = 5;
  cut->SetEnabled(false);
  GameObject* hidden = engine.CreateObject("Hidden");
  hidden->AddComponent<MeshFilter>();
  hidden->AddComponent<MeshRenderer>();
  GameObject* child = engine.CreateObject("Child", hidden);
  child->AddComponent<MeshFilter>();
  MeshRenderer* shown = engine.CreateObject("Shown")->AddComponent<MeshRenderer>();
  hidden->SetActive(false);

  SceneScan scan;
  scan.Run(engine);
  EXPECT_EQ(scan.camera, tagged) << "the main camera, though an untagged one of its depth comes first";
  EXPECT_EQ(scan.meshes, (std::vector<MeshRenderer*>{shown}));
  cut->SetEnabled(true);
  scan.Run(engine);
  EXPECT_EQ(scan.camera, cut) << "the deeper camera covers the main one";
  cut->SetEnabled(false);
  tagged->SetEnabled(false);
  scan.Run(engine);
  EXPECT_EQ(scan.camera, low);
}

}  // namespace
