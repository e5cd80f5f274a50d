#include <functional>
#include <set>

#include "PhysicsFixture.h"
#include "engine/physics/Casts.h"

namespace ish::test {
namespace {

// Two crates on the x axis at 10 m and 20 m, the far one on layer 8.
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    near_ = Make("Near", {10, 0, 0});
    nearBox = Shape<BoxCollider>(near_);
    far_ = Make("Far", {20, 0, 0});
    far_->layer = 8;
    Shape<BoxCollider>(far_);
  }
  GameObject* near_;
  GameObject* far_;
  BoxCollider* nearBox;
};

TEST_F(QueryTest, RaycastLimitsMasksAndSwitches) {
  struct Case {
    const char* what;
    float maxDistance;
    int mask;
    const char* expect;  // null: no hit
  };
  const Case cases[] = {
      {"no limit, all layers", PhysicsWorld::kInfinity, LayerMask::kEverything, "Near"},
      {"limit short of the first", 9.0f, LayerMask::kEverything, nullptr},
      {"limit just past the first face", 9.6f, LayerMask::kEverything, "Near"},
      {"first crate's layer masked out", PhysicsWorld::kInfinity, ~1, "Far"},
      {"only layer 8", 30.0f, LayerMask::Layer(8).value, "Far"},
      {"no layers", PhysicsWorld::kInfinity, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = world.Raycast({0, 0, 0}, {1, 0, 0}, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, c.expect != nullptr);
    if (!got) {
      EXPECT_EQ(hit.gameObject(), nullptr);
      continue;
    }
    EXPECT_EQ(hit.gameObject()->name, c.expect);
  }
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {2, 0, 0}, hit));  // direction need not be unit
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

  nearBox->SetEnabled(false);
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject(), far_);
  far_->SetActive(false);
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit));
}

TEST_F(QueryTest, CopiesOfACrateCollideOnTheirOwn) {
  GameObject* copy = engine.Instantiate(near_, Vec3{0, 0, 10}, Quat::Identity());
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), copy);
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject(), near_);
  engine.Destroy(copy);
  PhysicsStep();
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(QueryTest, StaticColliderMovedByCodeIsFoundAtItsNewPlace) {
  near_->transform().SetPosition({0, 0, 10});
  PhysicsStep();
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), near_);
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject(), far_);
}

// A ray at one collider alone sees only it (the far crate behind the near one), and follows the
// crate as it is moved, resized, turned and switched off and on.
TEST_F(QueryTest, ARayAtOneColliderFollowsItWhateverIsChanged) {
  BoxCollider* farBox = far_->GetComponent<BoxCollider>();
  RaycastHit hit;
  auto look = [&](Collider& c) { return CastAt(world, c, {0, 0, 0}, {1, 0, 0}, 30, hit) ? hit.distance : -1; };
  EXPECT_NEAR(look(*farBox), 19.5f, 1e-4f);  // through the near one
  EXPECT_EQ(hit.collider, farBox);
  struct Change {
    const char* what;
    std::function<void()> make;
    float distance;  // -1: missed
  } const changes[] = {
      {"nothing", [] {}, 9.5f},
      {"moved", [&] { near_->transform().SetPosition({12, 0, 0}); }, 11.5f},
      {"grown", [&] { nearBox->size = {3, 1, 1}; nearBox->ShapeChanged(); }, 10.5f},
      {"turned", [&] { near_->transform().SetRotation(Quat::Euler(0, 90, 0)); }, 11.5f},
      {"off the line", [&] { near_->transform().SetPosition({12, 0, 5}); }, -1},
      {"back", [&] { near_->transform().SetPosition({12, 0, 0}); }, 11.5f},
      {"switched off", [&] { nearBox->SetEnabled(false); }, -1},
      {"on again", [&] { nearBox->SetEnabled(true); }, 11.5f},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    PhysicsStep();
    EXPECT_NEAR(look(*nearBox), c.distance, 1e-4f);
    if (c.distance > 0) EXPECT_EQ(hit.collider, nearBox);
  }
}

// A ray at one part of a body of several (free to turn) sees that part alone: through the
// others, and not where only another part is on its line.
TEST_F(QueryTest, ARayAtOnePartOfABodySeesThatPartAlone) {
  GameObject* body = Make("Body", {0, 0, 30});
  auto part = [&](const char* name, float x, Vec3 size) {
    GameObject* g = Make(name, {0, 0, 0});
    g->transform().SetParent(&body->transform());
    g->transform().localPosition = {x, 0, 0};
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->ShapeChanged();
    return box;
  };
  BoxCollider* front = part("Front", 5, {1, 1, 1});
  BoxCollider* rear = part("Rear", 8, {1, 3, 1});
  body->AddComponent<Rigidbody>()->useGravity = false;
  PhysicsStep();
  struct Case {
    const char* what;
    BoxCollider* target;
    float height;
    float distance;  // -1: missed
  } const cases[] = {
      {"the front", front, 0, 4.5f},
      {"the rear through the front", rear, 0, 7.5f},
      {"the front, over it, with the rear on the line", front, 1, -1},
      {"the rear, over the front", rear, 1, 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool got = CastAt(world, *c.target, {0, c.height, 30}, {1, 0, 0}, 20, hit);
    EXPECT_NEAR(got ? hit.distance : -1, c.distance, 1e-4f);
    if (got) EXPECT_EQ(hit.collider, c.target);
  }
}

// Fields written from code, with no ShapeChanged(), take effect at the next step, one at a time,
// for each kind of shape whose fields the step watches.
TEST_F(QueryTest, ShapeFieldsWrittenFromCodeTakeEffectAtTheNextStep) {
  auto* sphere = Shape<SphereCollider>(Make("Ball", {0, 0, 10}));
  auto* capsule = Shape<CapsuleCollider>(Make("Post", {0, 0, -10}));
  RaycastHit hit;
  struct Edit {
    const char* what;
    Collider* target;
    Vec3 towards;
    std::function<void()> make;
    float distance;  // -1: missed
  } const edits[] = {
      {"box as built", nearBox, {1, 0, 0}, [] {}, 9.5f},
      {"box size", nearBox, {1, 0, 0}, [&] { nearBox->size = {3, 1, 1}; }, 8.5f},
      {"box centre", nearBox, {1, 0, 0}, [&] { nearBox->center = {2, 0, 0}; }, 10.5f},
      {"sphere as built", sphere, {0, 0, 1}, [] {}, 9.5f},
      {"sphere radius", sphere, {0, 0, 1}, [&] { sphere->radius = 2; }, 8},
      {"sphere centre", sphere, {0, 0, 1}, [&] { sphere->center = {0, 0, -1}; }, 7},
      {"capsule as built", capsule, {0, 0, -1}, [] {}, 9.5f},
      {"capsule direction", capsule, {0, 0, -1}, [&] { capsule->direction = 2; }, 9},
      {"capsule height", capsule, {0, 0, -1}, [&] { capsule->height = 4; }, 8},
      {"capsule radius", capsule, {0, 0, -1}, [&] { capsule->radius = 2.5f; }, 7.5f},
      {"capsule centre", capsule, {0, 0, -1}, [&] { capsule->center = {0, 4, 0}; }, -1},
  };
  PhysicsStep();
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    e.make();
    PhysicsStep();
    EXPECT_NEAR(CastAt(world, *e.target, {0, 0, 0}, e.towards, 30, hit) ? hit.distance : -1, e.distance, 1e-4f);
  }
}

// A 1081 x 608 screen has its centre between pixels: the ray through it is the view axis.
TEST_F(QueryTest, RayThroughScreenCentreHitsWhatTheCameraFaces) {
  Vec3 cam{0, 0, 0};
  Quat facingX = Quat::LookRotation({1, 0, 0});
  Vec2 screen{1081, 608};
  Ray centre = ScreenPointToRay(cam, facingX, 60, screen, {screen.x / 2, screen.y / 2});
  EXPECT_NEAR(centre.direction.x, 1.0f, 1e-6f);
  EXPECT_NEAR(centre.direction.y, 0.0f, 1e-6f);
  EXPECT_NEAR(centre.direction.z, 0.0f, 1e-6f);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(centre, hit));
  EXPECT_EQ(hit.gameObject(), near_);
  // The top edge is half the field of view above the axis; the left edge is on the left.
  Ray top = ScreenPointToRay(cam, facingX, 60, screen, {screen.x / 2, screen.y});
  EXPECT_NEAR(Angle(top.direction, {1, 0, 0}), 30.0f, 1e-3f);
  EXPECT_GT(top.direction.y, 0);
  Ray left = ScreenPointToRay(cam, facingX, 60, screen, {0, screen.y / 2});
  EXPECT_GT(Dot(left.direction, facingX * Vec3{-1, 0, 0}), 0);
}

// One entry per shape: a body of two boxes counts twice, a trigger once, an object never twice.
TEST_F(QueryTest, OverlapSphereListsEachShapeOnce) {
  GameObject* car = Make("Car", {0, 0, 3});
  car->AddComponent<Rigidbody>()->useGravity = false;
  Shape<BoxCollider>(car)->center = {-0.6f, 0, 0};
  Shape<BoxCollider>(car)->center = {0.6f, 0, 0};
  GameObject* zone = Make("Zone", {0, 0, -3});
  Shape<SphereCollider>(zone, true)->radius = 1;
  GameObject* distant = Make("Distant", {0, 0, 50});
  Shape<BoxCollider>(distant);

  auto found = world.OverlapSphere({0, 0, 0}, 4);
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->gameObject()->name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Car", "Car", "Zone"}));
  EXPECT_EQ(std::set<Collider*>(found.begin(), found.end()).size(), found.size());
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 4, LayerMask::Layer(8).value).size(), 0u);
  EXPECT_EQ(world.OverlapSphere({20, 0, 0}, 0.6f, LayerMask::Layer(8).value).size(), 1u);
  PhysicsStep();  // still one per shape after the body has been simulated
  EXPECT_EQ(world.OverlapSphere({0, 0, 3}, 0.5f).size(), 2u);
}

}  // namespace
}  // namespace ish::test
