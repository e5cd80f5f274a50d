#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/ContactAlgorithms.h"
#include "engine/physics/WorldImpl.h"

extern bool gContactCalcArea3Points;  // Bullet's, left out of its headers

namespace ish::test {
namespace {

using Strings = std::vector<std::string>;

struct Point {
  btScalar distance;
  btVector3 normal, onA, onB;
};

// One pair test on a fresh manifold, through a dispatcher with our tests or with Bullet's only.
std::vector<Point> Contacts(bool ours, const btCollisionShape& shapeA, const btTransform& poseA, bool stillA,
                            const btCollisionShape& shapeB, const btTransform& poseB, bool stillB,
                            bool trigger = false) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  std::optional<ContactAlgorithms> mine;
  if (ours) mine.emplace(dispatcher, config);
  btCollisionObject a, b;
  a.setCollisionShape(const_cast<btCollisionShape*>(&shapeA));
  b.setCollisionShape(const_cast<btCollisionShape*>(&shapeB));
  a.setWorldTransform(poseA);
  b.setWorldTransform(poseB);
  a.setCollisionFlags(stillA ? btCollisionObject::CF_STATIC_OBJECT : 0);  // a bare object starts still
  b.setCollisionFlags(stillB ? btCollisionObject::CF_STATIC_OBJECT : 0);
  if (trigger) a.setCollisionFlags(a.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  btCollisionObjectWrapper wa(nullptr, &shapeA, &a, poseA, -1, -1);
  btCollisionObjectWrapper wb(nullptr, &shapeB, &b, poseB, -1, -1);
  btCollisionAlgorithm* algo = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  btManifoldResult result(&wa, &wb);
  algo->processCollision(&wa, &wb, btDispatcherInfo(), &result);
  std::vector<Point> out;
  btManifoldArray manifolds;
  algo->getAllContactManifolds(manifolds);
  for (int m = 0; m < manifolds.size(); ++m) {
    const btPersistentManifold& pm = *manifolds[m];
    const bool swapped = pm.getBody0() != &a;
    for (int k = 0; k < pm.getNumContacts(); ++k) {
      const btManifoldPoint& cp = pm.getContactPoint(k);
      if (swapped) out.push_back({cp.getDistance(), -cp.m_normalWorldOnB, cp.m_positionWorldOnB, cp.m_positionWorldOnA});
      else out.push_back({cp.getDistance(), cp.m_normalWorldOnB, cp.m_positionWorldOnA, cp.m_positionWorldOnB});
    }
  }
  algo->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algo);
  return out;
}

btTransform At(btVector3 p, btVector3 axis = {0, 1, 0}, btScalar degrees = 0) {
  return btTransform(btQuaternion(axis, degrees * SIMD_PI / 180), p);
}

struct Case {
  std::string name;
  std::shared_ptr<btCollisionShape> a;
  btTransform poseA;
  std::shared_ptr<btCollisionShape> b;
  btTransform poseB;
  bool stillB = true;
};

// Our points and Bullet's for the case, whichever side of the pair each shape is on.
void OnBothSides(const Case& c,
                 const std::function<void(const std::vector<Point>& ours, const std::vector<Point>& bullet)>& check) {
  for (bool flip : {false, true}) {
    SCOPED_TRACE(c.name + (flip ? " (swapped)" : ""));
    const btCollisionShape& sa = flip ? *c.b : *c.a;
    const btCollisionShape& sb = flip ? *c.a : *c.b;
    const btTransform& pa = flip ? c.poseB : c.poseA;
    const btTransform& pb = flip ? c.poseA : c.poseB;
    const bool stillA = flip && c.stillB, stillB = !flip && c.stillB;
    check(Contacts(true, sa, pa, stillA, sb, pb, stillB), Contacts(false, sa, pa, stillA, sb, pb, stillB));
  }
}

// Our answer and Bullet's general one agree: as many points, each at the same place (to GJK's
// tolerance), with the same normal and depth.
void ExpectSameAsBullet(const Case& c) {
  OnBothSides(c, [](const std::vector<Point>& ours, const std::vector<Point>& bullet) {
    ASSERT_EQ(ours.size(), bullet.size());
    for (const Point& p : ours) {
      const Point* near = nullptr;
      for (const Point& q : bullet)
        if (!near || (q.onB - p.onB).length() < (near->onB - p.onB).length()) near = &q;
      EXPECT_NEAR(p.distance, near->distance, 2e-3f);
      EXPECT_GT(p.normal.dot(near->normal), 0.9995f);
      EXPECT_LT((p.onB - near->onB).length(), 5e-3f);
      EXPECT_LT((p.onA - near->onA).length(), 5e-3f);
    }
  });
}

std::shared_ptr<btCollisionShape> Box(btVector3 half) { return std::make_shared<btBoxShape>(half); }
std::shared_ptr<btCollisionShape> Ball(btScalar r) { return std::make_shared<btSphereShape>(r); }
std::shared_ptr<btCollisionShape> Pill(btScalar r, btScalar cylinder) {
  return std::make_shared<btCapsuleShape>(r, cylinder);
}

TEST(ContactAlgorithms, SphereAgainstBoxMatchesBulletInEveryPose) {
  auto ground = Box({60, 0.5f, 60});
  auto crate = Box({1, 0.75f, 2.1f});
  auto ball = Ball(0.5f);
  const btTransform turned = At({3, 1, -2}, btVector3(1, 2, 0.5f).normalized(), 35);
  const Case cases[] = {
      {"resting on the face", ball, At({5, 0.99f, 3}), ground, At({0, 0, 0})},
      {"just clear of the face", ball, At({5, 1.008f, 3}), ground, At({0, 0, 0})},
      {"out of reach", ball, At({5, 1.5f, 3}), ground, At({0, 0, 0})},
      {"sunk in the face", ball, At({5, 0.7f, 3}), ground, At({0, 0, 0})},
      {"over an edge", ball, At({1.3f, 1.0f, 0}), crate, At({0, 0, 0})},
      {"off a corner", ball, At({1.25f, 1.0f, 2.35f}), crate, At({0, 0, 0})},
      {"centre inside, near the top", ball, At({0.2f, 0.6f, 0.3f}), crate, At({0, 0, 0})},
      {"centre inside, near a side", ball, At({0.8f, 0.1f, -0.5f}), crate, At({0, 0, 0})},
      {"against a turned box", ball, At(turned * btVector3(0, 1.2f, 0.4f)), crate, turned},
      {"a wide sensing sphere around a car", Ball(22), At({4, 2, 6}), crate, At({0, 0.75f, 0}, {0, 1, 0}, 20)},
  };
  for (const Case& c : cases) ExpectSameAsBullet(c);
}

TEST(ContactAlgorithms, CapsuleOnABoxMatchesBullet) {
  auto ground = Box({60, 0.5f, 60});
  auto ramp = At({0, 0, 0}, {1, 0, 0}, 12);
  auto robot = Pill(0.9f, 2.2f);  // 4 m tall
  auto walker = Pill(0.4f, 1.2f);
  const Case cases[] = {
      {"standing, sunk a little", robot, At({4, 0.5f + 2 - 0.01f, -7}), ground, At({0, 0, 0})},
      {"standing, just clear", robot, At({4, 0.5f + 2 + 0.01f, -7}), ground, At({0, 0, 0})},
      {"out of reach", robot, At({4, 3.5f, -7}), ground, At({0, 0, 0})},
      {"leaning", walker, At({2, 0.5f + 0.95f, 1}, {0, 0, 1}, 20), ground, At({0, 0, 0})},
      {"on a ramp", walker, ramp * At({0, 0.5f + 1.0f - 0.02f, 3}), ground, ramp},
      {"over the edge (Bullet's own test)", walker, At({60.2f, 1.4f, 0}), ground, At({0, 0, 0})},
      {"core inside (Bullet's own test)", walker, At({1, 0.3f, 0}), ground, At({0, 0, 0})},
  };
  for (const Case& c : cases) ExpectSameAsBullet(c);
}

TEST(ContactAlgorithms, BoxOnAStillBoxMatchesBulletsClipper) {
  auto ground = Box({60, 0.5f, 60});
  auto roof = Box({4.5f, 3, 4.5f});
  auto car = Box({1, 0.75f, 2.1f});
  auto ramp = At({0, 0, 0}, {1, 0, 0}, 10);
  const Case cases[] = {
      {"level, sunk a little", car, At({3, 0.5f + 0.75f - 0.01f, 2}), ground, At({0, 0, 0})},
      {"level and turned", car, At({-7, 0.5f + 0.75f - 0.02f, 9}, {0, 1, 0}, 33), ground, At({0, 0, 0})},
      {"tipped onto one side", car, At({3, 0.5f + 0.87f, 2}, {0, 0, 1}, 8), ground, At({0, 0, 0})},
      {"nose down", car, At({3, 0.5f + 0.95f, 2}, btVector3(1, 0, 0.2f).normalized(), 9), ground, At({0, 0, 0})},
      {"just clear", car, At({3, 0.5f + 0.75f + 0.005f, 2}), ground, At({0, 0, 0})},
      {"on a ramp", car, ramp * At({0, 0.5f + 0.75f - 0.01f, 5}), ground, ramp},
      {"on a roof", car, At({10 + 1.5f, 3 + 0.75f - 0.015f, 1}, {0, 1, 0}, 80), roof, At({10, 0, 0})},
      {"against a wall", car, At({10 + 4.5f + 1 - 0.01f, 0, 0}), roof, At({10, 0, 0})},
      {"hanging over the rim (Bullet's own test)", car, At({59.5f, 0.5f + 0.75f - 0.01f, 0}), ground, At({0, 0, 0})},
      {"sunk deep (Bullet's own test)", car, At({3, 0.5f, 2}, {0, 0, 1}, 30), ground, At({0, 0, 0})},
  };
  for (const Case& c : cases) ExpectSameAsBullet(c);
}

// Two moving boxes, and a box over a still box's edge, go through Bullet's box-box clipper with
// our points added: the same points to the bit, in the same order.
TEST(ContactAlgorithms, BoxesBeyondOurTestsAreBulletsClipperToTheBit) {
  auto ground = Box({60, 0.5f, 60});
  auto car = Box({1, 0.75f, 2.1f});
  auto van = Box({1.1f, 1.2f, 2.6f});
  const Case cases[] = {
      {"side by side", car, At({0, 0.75f, 0}), car, At({1.97f, 0.75f, 0.5f}, {0, 1, 0}, 10), false},
      {"nose to tail", car, At({0, 0.75f, 0}), van, At({0.3f, 1.2f, 4.65f}, {0, 1, 0}, -4), false},
      {"one tipped onto the other", car, At({0, 0.75f, 0}), car, At({1.2f, 2.2f, 0.3f}, {0, 0, 1}, 25), false},
      {"over the ground's rim", car, At({59.5f, 0.5f + 0.75f - 0.01f, 0}), ground, At({0, 0, 0})},
  };
  auto bits = [](const btVector3& p, const btVector3& q) { return std::memcmp(p.m_floats, q.m_floats, 12) == 0; };
  for (const Case& c : cases)
    OnBothSides(c, [&](const std::vector<Point>& ours, const std::vector<Point>& bullet) {
      ASSERT_EQ(ours.size(), bullet.size());
      EXPECT_FALSE(ours.empty());
      for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(std::memcmp(&ours[i].distance, &bullet[i].distance, sizeof(btScalar)), 0) << i;
        EXPECT_TRUE(bits(ours[i].normal, bullet[i].normal) && bits(ours[i].onA, bullet[i].onA) &&
                    bits(ours[i].onB, bullet[i].onB))
            << i;
      }
    });
}

// Two spheres, a trigger's pair too, step after step: coming together, sinking in, holding still,
// sliding round each other and parting, the manifold holds what Bullet's own test leaves in it,
// to the bit.
TEST(ContactAlgorithms, SpheresAreBulletsOwnTestToTheBit) {
  btSphereShape big(1.5f), small(0.4f);
  for (bool trigger : {false, true})
    for (bool flip : {false, true}) {
      SCOPED_TRACE(std::string(trigger ? "trigger" : "solid") + (flip ? ", swapped" : ""));
      struct Side {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher{&config};
        std::optional<ContactAlgorithms> mine;
        btCollisionObject a, b;
        btCollisionAlgorithm* algo = nullptr;
      } sides[2];
      for (int k = 0; k < 2; ++k) {
        Side& sd = sides[k];
        if (k) sd.mine.emplace(sd.dispatcher, sd.config);
        sd.a.setCollisionShape(flip ? &small : &big);
        sd.b.setCollisionShape(flip ? &big : &small);
        if (trigger) sd.a.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        btCollisionObjectWrapper wa(nullptr, sd.a.getCollisionShape(), &sd.a, sd.a.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper wb(nullptr, sd.b.getCollisionShape(), &sd.b, sd.b.getWorldTransform(), -1, -1);
        sd.algo = sd.dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
      }
      int met = 0;
      for (int step = 0; step < 60; ++step) {
        const int pose = step >= 20 && step < 25 ? 20 : step;  // held still for a few steps
        const float t = pose * 0.1f;
        const btVector3 at =
            pose < 45 ? btVector3(std::cos(t) * (2.2f - 0.01f * pose), 0.3f * std::sin(2 * t), std::sin(t) * 1.8f)
                      : btVector3(2 + 0.3f * (pose - 45), 0, 0);
        const btTransform pa(btQuaternion(btVector3(0, 1, 0), 0.05f * pose), btVector3(0.1f, 0, 0));
        const btTransform pb(btQuaternion(btVector3(1, 0, 0), 0.1f * pose), at);
        std::vector<btManifoldPoint> points[2];
        for (int k = 0; k < 2; ++k) {
          Side& sd = sides[k];
          sd.a.setWorldTransform(flip ? pb : pa);
          sd.b.setWorldTransform(flip ? pa : pb);
          btCollisionObjectWrapper wa(nullptr, sd.a.getCollisionShape(), &sd.a, sd.a.getWorldTransform(), -1, -1);
          btCollisionObjectWrapper wb(nullptr, sd.b.getCollisionShape(), &sd.b, sd.b.getWorldTransform(), -1, -1);
          btManifoldResult result(&wa, &wb);
          sd.algo->processCollision(&wa, &wb, btDispatcherInfo(), &result);
          btManifoldArray manifolds;
          sd.algo->getAllContactManifolds(manifolds);
          ASSERT_EQ(manifolds.size(), 1);
          for (int i = 0; i < manifolds[0]->getNumContacts(); ++i)
            points[k].push_back(manifolds[0]->getContactPoint(i));
        }
        ASSERT_EQ(points[1].size(), points[0].size()) << step;
        met += !points[0].empty();
        for (size_t i = 0; i < points[0].size(); ++i) {
          const btManifoldPoint &x = points[1][i], &y = points[0][i];
          auto same = [](const btVector3& p, const btVector3& q) {
            return std::memcmp(p.m_floats, q.m_floats, 12) == 0;
          };
          EXPECT_TRUE(
              same(x.m_localPointA, y.m_localPointA) && same(x.m_localPointB, y.m_localPointB) &&
              same(x.m_positionWorldOnA, y.m_positionWorldOnA) && same(x.m_positionWorldOnB, y.m_positionWorldOnB) &&
              same(x.m_normalWorldOnB, y.m_normalWorldOnB) && same(x.m_lateralFrictionDir1, y.m_lateralFrictionDir1))
              << step << "/" << i;
          EXPECT_TRUE(std::memcmp(&x.m_distance1, &y.m_distance1, sizeof x.m_distance1) == 0 &&
                      x.m_lifeTime == y.m_lifeTime && x.m_combinedFriction == y.m_combinedFriction)
              << step << "/" << i;
        }
      }
      EXPECT_GT(met, 10);  // they met, and parted
      EXPECT_LT(met, 55);
      for (Side& sd : sides) {
        sd.algo->~btCollisionAlgorithm();
        sd.dispatcher.freeCollisionAlgorithm(sd.algo);
      }
    }
}

// Whether a trigger pair touches as the contact pass asks it (a point no more than 5 mm apart).
bool Touches(const std::vector<Point>& points) {
  for (const Point& p : points)
    if (p.distance <= 0.005f) return true;
  return false;
}

// A trigger only asks whether it meets the other shape. Over a spread of poses around each
// shape (a box, a zone, a walker's capsule; near, touching, through, inside) ours answers as
// Bullet's general tests do, except
// within a hair of the 5 mm line where GJK's own tolerance decides.
TEST(ContactAlgorithms, ATriggerMeetsWhatBulletSaysItMeets) {
  auto crate = Box({1, 0.75f, 2.1f});
  auto zone = Box({3, 2, 3.5f});
  const std::shared_ptr<btCollisionShape> sensors[] = {Ball(0.6f), Ball(22), Pill(0.4f, 1.2f), Box({0.3f, 2.5f, 7})};
  btScalar seed = 0.5f;
  auto next = [&] {  // a fixed walk through [0, 1)
    seed = std::fmod(seed * 9301 + 0.49297f, 1.0f);
    return seed;
  };
  // Poses the walk may miss: a walker inside a zone, standing in its doorway, and passing
  // clear of its corner with its core's line crossing the zone's block.
  auto walker = Pill(0.4f, 1.2f);
  const std::pair<btTransform, bool> posed[] = {{At({0.5f, 0.2f, 1}), true},
                                                 {At({3.2f, 0.5f, 0}), true},
                                                 {At({3.9f, 0, 4.2f}, {1, 0, -1}, 60), false},
                                                 {At({3.6f, 2.9f, 3.9f}, {1, 0, -1}, 45), false}};
  for (const auto& [at, expected] : posed) {
    EXPECT_EQ(Touches(Contacts(false, *walker, at, false, *zone, btTransform::getIdentity(), false, true)), expected);
    EXPECT_EQ(Touches(Contacts(true, *walker, at, false, *zone, btTransform::getIdentity(), false, true)), expected);
  }
  // A pickup's sphere a centimetre off a walker's side and a centimetre into it, and one over
  // its head.
  auto pickup = Ball(0.6f);
  const std::pair<btTransform, bool> beside[] = {{At({0.4f + 0.6f + 0.01f, 0.2f, 0}), false},
                                                  {At({0.4f + 0.6f - 0.01f, -0.3f, 0}), true},
                                                  {At({0, 0.6f + 0.4f + 0.6f - 0.01f, 0}), true},
                                                  {At({0.3f, 0.6f + 0.4f + 0.6f, 0.3f}), false}};
  for (const auto& [at, expected] : beside)
    for (bool ours : {false, true}) {
      EXPECT_EQ(Touches(Contacts(ours, *pickup, at, false, *walker, btTransform::getIdentity(), false, true)), expected);
      EXPECT_EQ(Touches(Contacts(ours, *walker, btTransform::getIdentity(), false, *pickup, at, false, true)), expected);
    }
  int agreed = 0, touching = 0;
  for (const auto& sensor : sensors) {
    for (const auto& box : {crate, zone, Pill(0.5f, 1.4f)}) {
      for (int i = 0; i < 150; ++i) {
        const btVector3 axis = btVector3(next() - 0.5f, next() - 0.5f, next() - 0.5f) + btVector3(0, 0.01f, 0);
        const btScalar reach = sensor->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
                                       static_cast<const btSphereShape&>(*sensor).getRadius() > 10
                                   ? 24
                                   : 3;
        const btTransform at = At(btVector3(next() - 0.5f, next() - 0.5f, next() - 0.5f) * 2 * reach,
                                  axis.normalized(), 360 * next());
        const btTransform boxAt = At({0, 0, 0}, {0, 1, 0}, 40 * next());
        for (bool flip : {false, true}) {
          const auto bullet = flip ? Contacts(false, *box, boxAt, false, *sensor, at, false, true)
                                   : Contacts(false, *sensor, at, false, *box, boxAt, false, true);
          const auto ours = flip ? Contacts(true, *box, boxAt, false, *sensor, at, false, true)
                                 : Contacts(true, *sensor, at, false, *box, boxAt, false, true);
          bool near = false;
          for (const Point& p : bullet) near = near || std::fabs(p.distance - 0.005f) < 2e-3f;
          if (near) continue;
          EXPECT_EQ(Touches(ours), Touches(bullet)) << i << (flip ? " flipped" : "");
          ++agreed;
          touching += Touches(ours);
        }
      }
    }
  }
  // The walk must have met both answers often.
  EXPECT_GT(touching, agreed / 5);
  EXPECT_LT(touching, agreed * 4 / 5);

  // A body free to turn holds its one box in a compound, off its origin (a parked car). The
  // contact pass counts a trigger's point only where the shapes' boxes meet.
  btCompoundShape car;
  car.addChildShape(At({0, 0.75f, 0.3f}), crate.get());
  auto meets = [&](const std::vector<Point>& points, const btTransform& carAt, const btCollisionShape& sensor,
                   const btTransform& sensorAt) {
    btVector3 lo0, hi0, lo1, hi1;
    crate->getAabb(carAt * At({0, 0.75f, 0.3f}), lo0, hi0);
    sensor.getAabb(sensorAt, lo1, hi1);
    return Touches(points) && TestAabbAgainstAabb2(lo0, hi0, lo1, hi1);
  };
  int met = 0, tried = 0;
  for (const auto& sensor : {sensors[0], sensors[1], sensors[3]}) {
    for (int i = 0; i < 150; ++i) {
      const btScalar reach = sensor->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
                                     static_cast<const btSphereShape&>(*sensor).getRadius() > 10
                                 ? 24
                                 : 3;
      const btTransform at = At(btVector3(next() - 0.5f, next() - 0.5f, next() - 0.5f) * 2 * reach,
                                (btVector3(next() - 0.5f, next() - 0.5f, next() - 0.5f) + btVector3(0, 0.01f, 0)).normalized(),
                                360 * next());
      const btTransform carAt = At({0, 0, 0}, btVector3(0.1f, 1, 0).normalized(), 40 * next());
      for (bool flip : {false, true}) {
        const auto bullet = flip ? Contacts(false, car, carAt, false, *sensor, at, false, true)
                                 : Contacts(false, *sensor, at, false, car, carAt, false, true);
        const auto ours = flip ? Contacts(true, car, carAt, false, *sensor, at, false, true)
                               : Contacts(true, *sensor, at, false, car, carAt, false, true);
        bool near = false;
        for (const Point& p : bullet) near = near || std::fabs(p.distance - 0.005f) < 2e-3f;
        if (near) continue;
        const bool heard = meets(bullet, carAt, *sensor, at);
        EXPECT_EQ(meets(ours, carAt, *sensor, at), heard) << i << (flip ? " flipped" : "");
        ++tried;
        met += heard;
      }
    }
  }
  EXPECT_GT(met, tried / 5);
  EXPECT_LT(met, tried * 4 / 5);
}

// A still trigger pair keeps its last answer only while nothing it was made of changes: a
// shape's measures written from code, or a body's box moved on a body that stays, is met anew.
// The shapes' boxes overlap throughout, so the pair stays and only its test decides.
TEST_F(PhysicsTest, AStillTriggerPairIsAskedAgainWhenAShapeChangesInPlace) {
  struct Case {
    const char* what;
    bool turns;  // a body free to turn holds its box in a compound
    std::function<void(SphereCollider& sensor, BoxCollider& box, bool reach)> change;
  };
  const Case cases[] = {
      {"the sensor grown", false, [](SphereCollider& s, BoxCollider&, bool reach) { s.radius = reach ? 1.25f : 1; }},
      {"the box grown", false,
       [](SphereCollider&, BoxCollider& b, bool reach) { b.size = Vec3::One() * (reach ? 1.4f : 1); }},
      {"the box moved on its body", true,
       [](SphereCollider&, BoxCollider& b, bool reach) {
         b.center = reach ? Vec3{-0.3f, -0.3f, 0} : Vec3{0.1f, 0.1f, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* zone = Make("Zone", {0, 0, 0});
    auto* sensor = Shape<SphereCollider>(zone, true);
    sensor->radius = 1;
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* block = Make("Block", {1.3f, 1.3f, 0});  // its near corner 1.13 m from the sensor's centre
    auto* box = Shape<BoxCollider>(block);
    if (c.turns) box->center = {0.1f, 0.1f, 0};
    auto* rb = block->AddComponent<Rigidbody>();
    rb->isKinematic = !c.turns;
    rb->useGravity = false;
    for (int i = 0; i < 3; ++i) PhysicsStep();
    EXPECT_EQ(log->Take(), Strings{});
    c.change(*sensor, *box, true);
    PhysicsStep();
    PhysicsStep();
    EXPECT_EQ(log->Take(), (Strings{"enter Block", "stay Block"}));
    c.change(*sensor, *box, false);
    PhysicsStep();
    EXPECT_EQ(log->Take(), Strings{"exit Block"});
    EXPECT_EQ(rb->position(), (Vec3{1.3f, 1.3f, 0}));
    engine.Destroy(zone);
    engine.Destroy(block);
    PhysicsStep();
  }
}

// A robot (a capsule above its feet, rotation frozen), a car (a box, rotation frozen) and a
// crate free to tumble (a compound of one box) drop onto the ground, rest, are shoved towards
// the ground's edge and fall off it. Built with our pair tests or Bullet's general ones.
struct GroundScene {
  Engine engine{EngineConfig{.echoLog = false}};
  PhysicsWorld& world = engine.AddModule<PhysicsWorld>(engine);
  Rigidbody *robot, *car, *crate;

  Rigidbody* Body(const std::string& name, Vec3 at, float mass, int constraints) {
    GameObject* g = engine.CreateObject(name);
    g->transform().SetPosition(at);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->constraints = constraints;
    return rb;
  }

  explicit GroundScene(bool ours) {
    world.impl().ExactPairTests(ours);
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
    robot = Body("Robot", {0, 0.05f, 12}, 400, kFreezeRotation);
    auto* capsule = robot->gameObject()->AddComponent<CapsuleCollider>();
    capsule->center = {0, 2, 0};
    capsule->radius = 0.9f;
    capsule->height = 4;
    car = Body("Car", {6, 0.1f, 12}, 1200, kFreezeRotation);
    car->drag = 0.2f;
    auto* box = car->gameObject()->AddComponent<BoxCollider>();
    box->center = {0, 0.85f, 0};
    box->size = {2, 1.5f, 4.2f};
    crate = Body("Crate", {-6, 0.6f, 12}, 300, kFreezeNone);
    crate->gameObject()->AddComponent<BoxCollider>()->size = {1, 1, 1};
  }

  void Run(int steps) {
    for (int i = 0; i < steps; ++i) engine.Frame(engine.time().fixedDeltaTime);
  }
};

TEST(ContactAlgorithms, BodiesRestSlideAndFallOffTheGroundAsWithBulletsTests) {
  GroundScene ours(true), bullet(false);
  // A sliding box free to tip is sensitive to the order its four points reach the solver (the
  // box-box clipper lists them in another order): it may drift a centimetre or two apart.
  auto expectSame = [&](const char* when) {
    SCOPED_TRACE(when);
    for (auto [a, b, near] : {std::tuple{ours.robot, bullet.robot, 2e-3f}, {ours.car, bullet.car, 2e-3f},
                              {ours.crate, bullet.crate, 3e-2f}}) {
      EXPECT_LT(Distance(a->position(), b->position()), near) << a->gameObject()->name;
      EXPECT_LT(Distance(a->velocity, b->velocity), 10 * near) << a->gameObject()->name;
    }
  };
  ours.Run(100);
  bullet.Run(100);
  expectSame("at rest");
  EXPECT_NEAR(ours.robot->position().y, 0, 0.02f);  // on its feet, on the ground's top
  EXPECT_NEAR(ours.car->position().y, -0.1f, 0.02f);  // its box's underside on the ground
  EXPECT_NEAR(ours.crate->position().y, 0.5f, 0.02f);
  for (GroundScene* s : {&ours, &bullet}) {
    s->robot->velocity = {0, 0, 8};
    s->car->velocity = {0, 0, 12};
    s->crate->velocity = {0, 0, 2};
  }
  ours.Run(50);
  bullet.Run(50);
  expectSame("sliding");
  EXPECT_GT(ours.car->position().z, 17);
  ours.Run(150);
  bullet.Run(150);
  expectSame("off the edge");
  EXPECT_LT(ours.robot->position().y, -2);  // went over the rim and fell
  EXPECT_LT(ours.car->position().y, -2);
}

// Refreshing a manifold's points moves, measures, ages and drops them as Bullet does: points
// kept, points gone beyond the breaking distance, points whose sides slid apart, in any order.
TEST(ContactAlgorithms, RefreshedPointsAreBulletsToTheBit) {
  std::mt19937 rng(7);
  auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto vec = [&](float r) { return btVector3(u(-r, r), u(-r, r), u(-r, r)); };
  btCollisionObject a, b;
  int dropped = 0, kept = 0;
  for (int round = 0; round < 300; ++round) {
    // Points made where the bodies were, refreshed where they have moved to, a little apart.
    const btTransform wasA(btQuaternion(vec(1).normalized(), u(-3, 3)), vec(5));
    const btTransform wasB(btQuaternion(vec(1).normalized(), u(-3, 3)), vec(5));
    const btTransform trA(btQuaternion(vec(1).normalized(), u(-0.05f, 0.05f)) * wasA.getRotation(), wasA.getOrigin() + vec(0.06f));
    const btTransform trB = wasB;
    btPersistentManifold ours(&a, &b, 0, u(0.02f, 0.2f), 0.02f);
    const int points = 1 + round % 4;
    for (int k = 0; k < points; ++k) {
      const btVector3 onB = wasB.getOrigin() + vec(0.5f), normal = vec(1).normalized();
      const btScalar depth = u(-0.05f, 0.01f);
      btManifoldPoint p(wasA.invXform(onB + normal * depth), wasB.invXform(onB), normal, depth);
      p.m_appliedImpulse = u(0, 10);
      p.m_appliedImpulseLateral1 = u(-1, 1);
      p.m_lifeTime = k;
      ours.addManifoldPoint(p);
    }
    btPersistentManifold theirs = ours;
    RefreshPoints(ours, trA, trB);
    theirs.refreshContactPoints(trA, trB);
    ASSERT_EQ(ours.getNumContacts(), theirs.getNumContacts()) << round;
    dropped += points - ours.getNumContacts();
    kept += ours.getNumContacts();
    for (int k = 0; k < ours.getNumContacts(); ++k) {
      const btManifoldPoint& x = ours.getContactPoint(k);
      const btManifoldPoint& y = theirs.getContactPoint(k);
      auto same = [](const btVector3& p, const btVector3& q) { return std::memcmp(p.m_floats, q.m_floats, 12) == 0; };
      EXPECT_TRUE(same(x.m_positionWorldOnA, y.m_positionWorldOnA) && same(x.m_positionWorldOnB, y.m_positionWorldOnB) &&
                  same(x.m_localPointA, y.m_localPointA))
          << round << "/" << k;
      EXPECT_EQ(std::memcmp(&x.m_distance1, &y.m_distance1, sizeof x.m_distance1), 0) << round << "/" << k;
      EXPECT_EQ(x.m_lifeTime, y.m_lifeTime) << round << "/" << k;
      EXPECT_EQ(x.m_appliedImpulse, y.m_appliedImpulse) << round << "/" << k;
    }
  }
  EXPECT_GT(dropped, 50);
  EXPECT_GT(kept, 50);
}

// Points added by our pair tests land in the manifold as Bullet's result puts them there: new,
// taking the place of one it is near (what a solve left on the old one kept or cleared as Bullet
// does), or, on a full manifold, of the one sorted out; either body first in the manifold, parts
// and indices kept, a normal shared with the point before or not, by either of Bullet's sorts.
TEST(ContactAlgorithms, AddedPointsAreBulletsToTheBit) {
  std::mt19937 rng(11);
  auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto vec = [&](float r) { return btVector3(u(-r, r), u(-r, r), u(-r, r)); };
  auto same = [](const btVector3& p, const btVector3& q) { return std::memcmp(p.m_floats, q.m_floats, 12) == 0; };
  auto bits = [](btScalar x, btScalar y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  int replaced = 0, full = 0;
  struct Restore {
    bool was = gContactCalcArea3Points;
    ~Restore() { gContactCalcArea3Points = was; }
  } restore;
  for (int round = 0; round < 200; ++round) {
    gContactCalcArea3Points = round % 10 != 9;
    btCollisionObject o0, o1;
    o0.setWorldTransform(btTransform(btQuaternion(vec(1).normalized(), u(-3, 3)), vec(5)));
    o1.setWorldTransform(btTransform(btQuaternion(vec(1).normalized(), u(-3, 3)), vec(5)));
    // Now and then frictions whose products go past the ten Bullet keeps them within.
    const float most = round % 4 ? 1 : 5;
    o0.setFriction(u(0, most));
    o1.setFriction(u(-most, most));
    o0.setRestitution(u(0, 1));
    o1.setRestitution(u(0, 1));
    o0.setRollingFriction(u(0, most));
    o1.setRollingFriction(u(0, 0.1f));
    o0.setSpinningFriction(u(0, 0.1f));
    o1.setSpinningFriction(u(0, most));
    const btCollisionObjectWrapper w0(nullptr, nullptr, &o0, o0.getWorldTransform(), round % 3 - 1, round % 5);
    const btCollisionObjectWrapper w1(nullptr, nullptr, &o1, o1.getWorldTransform(), round % 2, round % 7);
    const bool swapped = round % 2;
    const btScalar breaking = u(0.05f, 0.2f);
    btPersistentManifold ours(swapped ? &o1 : &o0, swapped ? &o0 : &o1, 0, breaking, 0.02f);
    btPersistentManifold theirs(swapped ? &o1 : &o0, swapped ? &o0 : &o1, 0, breaking, 0.02f);
    btManifoldResult ourResult(&w0, &w1), theirResult(&w0, &w1);
    ourResult.setPersistentManifold(&ours);
    theirResult.setPersistentManifold(&theirs);
    for (btManifoldResult* r : {&ourResult, &theirResult}) {
      r->setShapeIdentifiersA(round % 3 - 1, round % 5);
      r->setShapeIdentifiersB(round % 2, round % 7);
    }
    const btVector3 centre = o1.getWorldTransform().getOrigin() + vec(1);
    PointAdder adder(&ourResult);  // one for all the points of a round, as a test reports them
    btVector3 normal(0, 0, 1);
    for (int k = 0; k < 9; ++k) {
      if (k % 4 != 3) normal = vec(1).normalized();
      const btVector3 at = centre + vec(k % 3 ? 0.6f : 0.01f);  // now and then one beside an earlier point
      const btScalar depth = u(-0.1f, 0.25f);                   // some beyond the breaking distance
      const int before = theirs.getNumContacts();
      adder.Add(normal, at, depth);
      theirResult.addContactPoint(normal, at, depth);
      ASSERT_EQ(ours.getNumContacts(), theirs.getNumContacts()) << round << "/" << k;
      replaced += depth <= breaking && theirs.getNumContacts() == before && before < 4;
      full += depth <= breaking && before == 4;
      for (int i = 0; i < ours.getNumContacts(); ++i) {
        btManifoldPoint& x = ours.getContactPoint(i);
        btManifoldPoint& y = theirs.getContactPoint(i);
        EXPECT_TRUE(same(x.m_localPointA, y.m_localPointA) && same(x.m_localPointB, y.m_localPointB) &&
                    same(x.m_positionWorldOnA, y.m_positionWorldOnA) && same(x.m_positionWorldOnB, y.m_positionWorldOnB) &&
                    same(x.m_normalWorldOnB, y.m_normalWorldOnB) && same(x.m_lateralFrictionDir1, y.m_lateralFrictionDir1) &&
                    same(x.m_lateralFrictionDir2, y.m_lateralFrictionDir2))
            << round << "/" << k << "/" << i;
        EXPECT_TRUE(bits(x.m_distance1, y.m_distance1) && bits(x.m_combinedFriction, y.m_combinedFriction) &&
                    bits(x.m_combinedRestitution, y.m_combinedRestitution) &&
                    bits(x.m_combinedRollingFriction, y.m_combinedRollingFriction) &&
                    bits(x.m_combinedSpinningFriction, y.m_combinedSpinningFriction) &&
                    bits(x.m_appliedImpulse, y.m_appliedImpulse))
            << round << "/" << k << "/" << i;
        EXPECT_TRUE(x.m_partId0 == y.m_partId0 && x.m_partId1 == y.m_partId1 && x.m_index0 == y.m_index0 &&
                    x.m_index1 == y.m_index1 && x.m_lifeTime == y.m_lifeTime && x.m_contactPointFlags == y.m_contactPointFlags)
            << round << "/" << k << "/" << i;
        EXPECT_TRUE(bits(x.m_prevRHS, y.m_prevRHS) && bits(x.m_appliedImpulseLateral1, y.m_appliedImpulseLateral1) &&
                    bits(x.m_appliedImpulseLateral2, y.m_appliedImpulseLateral2) &&
                    bits(x.m_contactMotion1, y.m_contactMotion1) && bits(x.m_contactMotion2, y.m_contactMotion2) &&
                    bits(x.m_contactCFM, y.m_contactCFM) && bits(x.m_contactERP, y.m_contactERP) &&
                    bits(x.m_frictionCFM, y.m_frictionCFM))
            << round << "/" << k << "/" << i;
        // What a solve would have left on the point: some of it kept by a point that takes its
        // place, the rest made anew.
        for (btManifoldPoint* p : {&x, &y}) {
          p->m_appliedImpulse = btScalar(k + i);
          p->m_prevRHS = btScalar(k - i);
          p->m_appliedImpulseLateral1 = btScalar(0.5f * k);
          p->m_appliedImpulseLateral2 = btScalar(-0.25f * i);
          p->m_lifeTime = k;
          p->m_contactPointFlags = BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
          p->m_lateralFrictionDir1 = btVector3(1, 0, 0);
          p->m_lateralFrictionDir2 = btVector3(0, 1, 0);
          p->m_contactMotion1 = p->m_contactMotion2 = btScalar(0.1f * k);
          p->m_contactCFM = p->m_contactERP = p->m_frictionCFM = btScalar(0.01f * i);
        }
      }
    }
  }
  EXPECT_GT(replaced, 20);
  EXPECT_GT(full, 20);
}


// A point added to a full manifold takes the place Bullet's sort gives up, even where two places
// leave areas equal but for their rounding: points on a few coordinates (none exact in binary)
// make such near ties often, and only Bullet's own products and sums in its order break them alike.
TEST(ContactAlgorithms, AFullManifoldGivesUpThePointBulletsSortDoes) {
  std::mt19937 rng(5);
  const btScalar values[] = {0.1f, -0.1f, 0.3f, -0.3f, 0.7f, 1.1f};
  auto pick = [&] { return values[rng() % 6]; };
  auto spot = [&] { return btVector3(pick(), pick(), pick()); };
  btCollisionObject o0, o1;  // both at the origin, unturned: a point's place on A is where it is
  const btCollisionObjectWrapper w0(nullptr, nullptr, &o0, o0.getWorldTransform(), -1, -1);
  const btCollisionObjectWrapper w1(nullptr, nullptr, &o1, o1.getWorldTransform(), -1, -1);
  int differ = 0;  // new points that took a place other than the first
  for (int round = 0; round < 20000; ++round) {
    btPersistentManifold ours(&o0, &o1, 0, 0.05f, 0.02f), theirs(&o0, &o1, 0, 0.05f, 0.02f);
    for (int k = 0; k < 4; ++k) {
      const btVector3 at = spot();
      btManifoldPoint p(at, at, btVector3(0, 1, 0), -btScalar(rng() % 3) * 0.01f);
      ours.addManifoldPoint(p);
      theirs.addManifoldPoint(p);
    }
    if (ours.getNumContacts() != 4) continue;
    btManifoldResult ourResult(&w0, &w1), theirResult(&w0, &w1);
    ourResult.setPersistentManifold(&ours);
    theirResult.setPersistentManifold(&theirs);
    const btVector3 at = spot() * btScalar(3);  // away from the kept points, so none is replaced
    const btScalar depth = -btScalar(rng() % 4) * 0.01f;
    PointAdder(&ourResult).Add(btVector3(0, 1, 0), at, depth);
    theirResult.addContactPoint(btVector3(0, 1, 0), at, depth);
    ASSERT_EQ(ours.getNumContacts(), theirs.getNumContacts());
    for (int i = 0; i < 4; ++i) {
      const bool same = std::memcmp(ours.getContactPoint(i).m_localPointA.m_floats,
                                    theirs.getContactPoint(i).m_localPointA.m_floats, 12) == 0;
      ASSERT_TRUE(same) << round << "/" << i;
      differ += i > 0 && same && ours.getContactPoint(i).m_lifeTime == 0 &&
                std::memcmp(ours.getContactPoint(i).m_localPointA.m_floats, at.m_floats, 12) == 0;
    }
  }
  EXPECT_GT(differ, 1000);
}

}  // namespace
}  // namespace ish::test
