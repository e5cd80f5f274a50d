#include <map>
#include <random>

#include "PhysicsFixture.h"
#include "engine/physics/Casts.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RayWalk.h"
#include "engine/physics/WorldImpl.h"

namespace ish::test {
namespace {

// How far inside a solid primitive a world point lies (negative: outside), from the shape's
// own sizes; meshes have no inside.
float Depth(const btCollisionShape& shape, const btTransform& pose, const btVector3& world) {
  const btVector3 p = pose.invXform(world);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return float(std::min({h.x() - std::fabs(p.x()), h.y() - std::fabs(p.y()), h.z() - std::fabs(p.z())}));
    }
    case SPHERE_SHAPE_PROXYTYPE: return float(static_cast<const btSphereShape&>(shape).getRadius() - p.length());
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& k = static_cast<const btCapsuleShape&>(shape);
      btVector3 axis(0, 0, 0);
      axis[k.getUpAxis()] = btClamped(p[k.getUpAxis()], -k.getHalfHeight(), k.getHalfHeight());
      return float(k.getRadius() - (p - axis).length());
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCompoundShape&>(shape);
      float deepest = -1e9f;
      for (int i = 0; i < c.getNumChildShapes(); ++i)
        deepest = std::max(deepest, Depth(*c.getChildShape(i), pose * c.getChildTransform(i), world));
      return deepest;
    }
    default: return -1e9f;
  }
}

// How far a world point is from a solid primitive's surface when outside it (0 inside); meshes
// are not measured.
float Gap(const btCollisionShape& shape, const btTransform& pose, const btVector3& world) {
  const btVector3 p = pose.invXform(world);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      const btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z()));
      return float((p - q).length());
    }
    case SPHERE_SHAPE_PROXYTYPE: return std::max(0.0f, float(p.length() - static_cast<const btSphereShape&>(shape).getRadius()));
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& k = static_cast<const btCapsuleShape&>(shape);
      btVector3 axis(0, 0, 0);
      axis[k.getUpAxis()] = btClamped(p[k.getUpAxis()], -k.getHalfHeight(), k.getHalfHeight());
      return std::max(0.0f, float((p - axis).length() - k.getRadius()));
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCompoundShape&>(shape);
      float nearest = 1e9f;
      for (int i = 0; i < c.getNumChildShapes(); ++i)
        nearest = std::min(nearest, Gap(*c.getChildShape(i), pose * c.getChildTransform(i), world));
      return nearest;
    }
    default: return 1e9f;
  }
}

// A small yard of every kind of shape a ray meets: a turned and a scaled box, a ball, capsules
// along each axis standing off their objects' origins, a two-box body free to turn, a mesh.
class RayWalkTest : public PhysicsTest {
 protected:
  void SetUp() override {
    GameObject* turned = Make("Turned", {0, 1, 0});
    turned->transform().SetRotation(Quat::Euler(20, 35, 10));
    Shape<BoxCollider>(turned)->size = {3, 1, 2};
    GameObject* scaled = Make("Scaled", {6, 0, 3});
    scaled->transform().localScale = {2, 0.5f, 1};
    Shape<BoxCollider>(scaled)->size = {1, 2, 3};
    GameObject* ball = Make("Ball", {-5, 2, 4});
    Shape<SphereCollider>(ball)->radius = 1.2f;
    ball->AddComponent<Rigidbody>()->useGravity = false;
    for (int axis = 0; axis < 3; ++axis) {
      GameObject* g = Make("Capsule" + std::to_string(axis), {-6.0f + 5 * axis, 0, -5});
      g->transform().SetRotation(Quat::Euler(0, 30.0f * axis, 0));
      auto* k = Shape<CapsuleCollider>(g);
      k->direction = axis;
      k->center = {0, 1, 0.5f};
      k->radius = 0.6f;
      k->height = 3;
      g->AddComponent<Rigidbody>()->isKinematic = true;
    }
    GameObject* pair = Make("Pair", {2, 3, 6});
    pair->transform().SetRotation(Quat::Euler(0, 45, 0));
    for (float x : {-1.0f, 1.5f}) {
      GameObject* part = Make("PairPart", {0, 0, 0});
      part->transform().SetParent(&pair->transform());
      part->transform().localPosition = {x, 0, 0};
      Shape<BoxCollider>(part)->size = {1, 1, 1};
    }
    auto* rb = pair->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* mesh = Make("Mesh", {-2, -1, -1});
    mesh->transform().localScale = {4, 1, 4};
    auto* m = mesh->AddComponent<MeshCollider>();
    m->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0.5f, 1}, {-1, 0, 1}};
    m->triangles = {0, 2, 1, 0, 3, 2};
    m->ShapeChanged();
    PhysicsStep();  // shapes placed, bodies built
  }
};

// Every ray's nearest hit against a plain test of every object in the world (the walk leaves
// nothing out that is nearer), and against the shapes' own sizes: the hit is on the surface and
// the ray meets no solid before it; a ray that starts inside a shape (or within a centimetre of
// it) passes out of it unhit.
TEST_F(RayWalkTest, NearestHitIsOnTheSurfaceWithNothingBeforeIt) {
  PhysicsWorld::Impl& impl = world.impl();
  btCollisionObjectArray& objects = impl.world->getCollisionObjectArray();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-9, 9);
  std::map<std::string, int> hits;
  int inside = 0;
  for (int i = 0; i < 3000; ++i) {
    // Half the rays start near the middle of things, some of them inside a shape.
    Vec3 from = i % 2 ? Vec3{u(rng), u(rng) * 0.4f + 1, u(rng)} : Vec3{u(rng) * 0.3f, 1, u(rng) * 0.3f};
    Vec3 to{u(rng), u(rng) * 0.5f, u(rng)};
    if (i % 7 == 0) to = {from.x, from.y - 20, from.z};  // straight down: zero parts
    const Vec3 dir = to - from;
    const float len = dir.Magnitude();
    if (len < 0.01f) continue;
    SCOPED_TRACE(i);
    // Each object on its own, nearest kept.
    float plain = 2;
    const btCollisionObject* plainObject = nullptr;
    for (int k = 0; k < objects.size(); ++k) {
      const btCollisionObject* o = objects[k];
      btScalar f;
      btVector3 n;
      bool known;
      if (RayPrimitive(*o->getCollisionShape(), o->getWorldTransform(), Bt(from), Bt(to), f, n, known)) {
        if (f < plain) plain = float(f), plainObject = o;
      } else if (o->getCollisionShape()->isCompound()) {
        const auto& c = *static_cast<const btCompoundShape*>(o->getCollisionShape());
        for (int j = 0; j < c.getNumChildShapes(); ++j)
          if (RayPrimitive(*c.getChildShape(j), o->getWorldTransform() * c.getChildTransform(j), Bt(from), Bt(to), f, n,
                           known) &&
              f < plain)
            plain = float(f), plainObject = o;
      } else if (!known) {
        btCollisionWorld::ClosestRayResultCallback cb(Bt(from), Bt(to));
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), Bt(from)),
                                        btTransform(btQuaternion::getIdentity(), Bt(to)), const_cast<btCollisionObject*>(o),
                                        o->getCollisionShape(), o->getWorldTransform(), cb);
        if (cb.hasHit() && cb.m_closestHitFraction < plain) plain = float(cb.m_closestHitFraction), plainObject = o;
      }
    }
    RaycastHit hit;
    const bool got = world.Raycast(from, dir, hit, len);
    ASSERT_EQ(got, plainObject != nullptr);
    RaycastHit except;
    ASSERT_EQ(CastExcept(world, from, dir, 0, len, nullptr, except), got);
    // Nothing solid along the way (a little short of the hit, or all of it for a miss).
    const float clear = got ? hit.distance - 1e-3f : len;
    for (float d = 0; d < clear; d += 0.05f)
      for (int k = 0; k < objects.size(); ++k) {
        const btCollisionObject* o = objects[k];
        const btVector3 at = Bt(from + dir.Normalized() * d);
        if (Depth(*o->getCollisionShape(), o->getWorldTransform(), at) > 1e-4f &&
            Depth(*o->getCollisionShape(), o->getWorldTransform(), Bt(from)) < -0.01f)  // not from its skin
          ADD_FAILURE() << "passed through " << impl.Lookup(o, -1)->gameObject()->name << " at " << d;
      }
    if (!got) continue;
    EXPECT_NEAR(hit.distance, plain * len, 1e-4f);
    EXPECT_EQ(except.collider, hit.collider);
    EXPECT_NEAR(except.distance, hit.distance, 1e-5f);
    // Looked at alone, the struck collider gives the same answer to the bit.
    RaycastHit at;
    ASSERT_TRUE(CastAt(world, *except.collider, from, dir, len, at));
    EXPECT_EQ(at.distance, except.distance);
    EXPECT_EQ(at.normal, except.normal);
    EXPECT_EQ(at.point, except.point);
    EXPECT_LT(Dot(hit.normal, dir), 0);  // faces the ray
    EXPECT_NEAR(hit.normal.Magnitude(), 1, 1e-4f);
    const btCollisionObject* o = plainObject;
    const float depth = Depth(*o->getCollisionShape(), o->getWorldTransform(), Bt(hit.point));
    if (depth > -1e8f) EXPECT_NEAR(depth, 0, 1e-3f) << hit.gameObject()->name;  // on the skin
    ++hits[hit.gameObject()->name];
    // Going on from just inside, the ray leaves the shape it struck without striking it.
    RaycastHit next;
    if (world.Raycast(hit.point + dir.Normalized() * 0.02f, dir, next, 0.3f) && next.collider == hit.collider &&
        depth > -1e8f)
      ++inside;
  }
  for (const char* name : {"Turned", "Scaled", "Ball", "Capsule0", "Capsule1", "Capsule2", "PairPart", "Mesh"})
    EXPECT_GT(hits[name], 5) << name;
  EXPECT_EQ(inside, 0) << "a solid shape struck from inside itself";
}

// A swept sphere stops where it first touches a shape, with nothing overlapped before (boxes
// with their edges and corners rounded by the radius, not the library's shrunken, rounded ones),
// and one that misses overlaps nothing on its way; the library's own sweep agrees within the
// rounding of its boxes' margins.
TEST_F(RayWalkTest, ASweptSphereStopsWhereItFirstTouchesAndOverlapsNothingBefore) {
  PhysicsWorld::Impl& impl = world.impl();
  btCollisionObjectArray& objects = impl.world->getCollisionObjectArray();
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-9, 9);
  std::map<std::string, int> hits;
  int agreed = 0, compared = 0;
  for (int i = 0; i < 1500; ++i) {
    const float r = (i % 3 + 1) * 0.2f;
    const Vec3 from = i % 2 ? Vec3{u(rng), u(rng) * 0.4f + 1, u(rng)} : Vec3{u(rng) * 0.3f, 1, u(rng) * 0.3f};
    Vec3 to{u(rng), u(rng) * 0.5f, u(rng)};
    if (i % 7 == 0) to = {from.x, from.y - 20, from.z};
    const Vec3 dir = to - from;
    const float len = dir.Magnitude();
    if (len < 0.01f) continue;
    SCOPED_TRACE(testing::Message() << i << " radius " << r);
    const Vec3 unit = dir.Normalized();
    RaycastHit hit;
    const bool got = CastExcept(world, from, dir, r, len, nullptr, hit);
    auto nearest = [&](float d) {
      float g = 1e9f;
      for (int k = 0; k < objects.size(); ++k)
        g = std::min(g, Gap(*objects[k]->getCollisionShape(), objects[k]->getWorldTransform(), Bt(from + unit * d)));
      return g;
    };
    const float clear = got ? hit.distance - 2e-3f : len;
    for (float d = 0; d < clear; d += 0.01f) ASSERT_GT(nearest(d), r - 1e-4f) << "overlapped at " << d;
    if (!got) continue;
    const btCollisionObject* struck = hit.collider->body()->object
                                          ? hit.collider->body()->object.get()
                                          : hit.collider->body()->owner->body.get();
    const float g = Gap(*struck->getCollisionShape(), struck->getWorldTransform(), Bt(from + unit * hit.distance));
    if (hit.distance == 0) {  // struck at once: only when touching at the start
      if (g < 1e8f) EXPECT_LT(g, r + 1e-4f) << hit.gameObject()->name;
      continue;
    }
    EXPECT_LE(Dot(hit.normal, unit), 1e-4f);  // faces the sweep
    EXPECT_NEAR(hit.normal.Magnitude(), 1, 1e-4f);
    if (g < 1e8f) {
      EXPECT_NEAR(g, r, 1e-3f) << hit.gameObject()->name;  // touching
      EXPECT_NEAR(Distance(hit.point, from + unit * hit.distance), r, 1e-3f);
    }
    ++hits[hit.gameObject()->name];
    // The library's sweep of the same sphere.
    btCollisionWorld::ClosestConvexResultCallback bullet(Bt(from), Bt(to));
    bullet.m_collisionFilterGroup = PhysicsWorld::Impl::kQueryGroup;
    const btSphereShape ball(r);
    impl.world->convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), Bt(from)),
                                btTransform(btQuaternion::getIdentity(), Bt(to)), bullet);
    if (bullet.hasHit()) {
      ++compared;
      agreed += std::fabs(float(bullet.m_closestHitFraction) * len - hit.distance) < 0.04f;
    }
  }
  for (const char* name : {"Turned", "Scaled", "Ball", "Capsule0", "Capsule1", "Capsule2", "PairPart", "Mesh"})
    EXPECT_GT(hits[name], 5) << name;
  EXPECT_GT(compared, 300);
  EXPECT_GT(agreed, compared * 95 / 100);
}

// Bullet's own ray test (a point cast at the shape) reports this ray as striking a turned box at
// a point a metre off it; the box is not hit.
TEST_F(RayWalkTest, ARayPassingATurnedBoxDoesNotStrikeIt) {
  const Vec3 from{1.44788909f, 1, -0.958851397f}, to{from.x, -19, from.z};
  const btCollisionObject* box = engine.Find("Turned")->GetComponent<BoxCollider>()->body()->object.get();
  btCollisionWorld::ClosestRayResultCallback bullet(Bt(from), Bt(to));
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), Bt(from)),
                                  btTransform(btQuaternion::getIdentity(), Bt(to)), const_cast<btCollisionObject*>(box),
                                  box->getCollisionShape(), box->getWorldTransform(), bullet);
  EXPECT_TRUE(bullet.hasHit());
  EXPECT_LT(Depth(*box->getCollisionShape(), box->getWorldTransform(), bullet.m_hitPointWorld), -0.9f);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(from, to - from, hit, 20));
  EXPECT_EQ(hit.gameObject()->name, "Mesh");
  EXPECT_GT(hit.distance, 1.5f);
}

// A ray that starts within a centimetre of a shape passes it (the car ahead touching the bumper a
// ray starts from); two centimetres off, it strikes it there.
TEST_F(RayWalkTest, ARayFromAShapesSkinPassesIt) {
  const Vec3 capsuleTop = engine.Find("Capsule1")->transform().TransformPoint({0, 2.5f, 0.5f});
  struct Case {
    const char* shape;
    Vec3 surface, dir;
  } const cases[] = {
      {"Ball", {-5, 2, 4 - 1.2f}, {0, 0, 1}},
      {"Scaled", {5, 0, 3}, {1, 0, 0}},
      {"Capsule1", capsuleTop, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    RaycastHit hit;
    bool got = world.Raycast(c.surface - c.dir * 0.005f, c.dir, hit, 5);
    EXPECT_FALSE(got && hit.gameObject()->name == c.shape);
    ASSERT_TRUE(world.Raycast(c.surface - c.dir * 0.02f, c.dir, hit, 5));
    EXPECT_EQ(hit.gameObject()->name, c.shape);
    EXPECT_NEAR(hit.distance, 0.02f, 1e-4f);
  }
}

}  // namespace
}  // namespace ish::test
