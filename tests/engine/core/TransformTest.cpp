// World values are kept between reads; whatever changed in between (a plain write to a local
// field, a new parent, a parent made where a destroyed one was), a read must give what the
// chain of local values gives now, to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/core/Engine.h"

using namespace ish;

namespace {

struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

// From the local values alone, root first, as the chain defines it.
Pose FromScratch(const Transform& t) {
  const Transform* p = t.parent();
  if (!p) return {t.localPosition, t.localRotation, t.localScale};
  Pose w = FromScratch(*p);
  return {w.position + w.rotation * Scale(w.scale, t.localPosition), w.rotation * t.localRotation,
          Scale(w.scale, t.localScale)};
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// To the bit, except that any NaN matches any NaN: which NaN comes out of sums of endless
// values depends on the order a compiler put each product's operands in, and the chain here
// and the engine's are compiled apart (clang orders them differently from GCC).
bool Same(float a, float b) { return SameBits(a, b) || (std::isnan(a) && std::isnan(b)); }
bool Same(const Vec3& a, const Vec3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(const Quat& a, const Quat& b) {
  return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}

void ExpectFresh(const Transform& t, const char* what) {
  SCOPED_TRACE(what);
  const Pose want = FromScratch(t);
  Vec3 both;
  Quat turn;
  t.GetPositionAndRotation(both, turn);  // first, while the kept pose may be stale
  EXPECT_TRUE(Same(both, want.position));
  EXPECT_TRUE(Same(turn, want.rotation));
  EXPECT_TRUE(Same(t.position(), want.position));
  EXPECT_TRUE(Same(t.rotation(), want.rotation));
  EXPECT_TRUE(Same(t.lossyScale(), want.scale));
  const Vec3 p{0.3f, -1.7f, 2.2f};
  EXPECT_TRUE(Same(t.TransformPoint(p), want.position + want.rotation * Scale(want.scale, p)));
}

}  // namespace

TEST(TransformCache, EveryReadIsWhatTheChainGivesNow) {
  Engine e{EngineConfig{.echoLog = false}};
  GameObject* root = e.CreateObject("Root");
  GameObject* mid = e.CreateObject("Mid", root);
  GameObject* leaf = e.CreateObject("Leaf", mid);
  GameObject* other = e.CreateObject("Other");
  root->transform().localPosition = {1, 2, 3};
  mid->transform().SetLocalEulerAngles({10, 20, 30});
  mid->transform().localScale = {2, 0.5f, 1};
  leaf->transform().localPosition = {0, 0, 4};
  other->transform().SetLocalEulerAngles({0, 90, 0});
  Transform& t = leaf->transform();
  ExpectFresh(t, "first read");

  struct Edit {
    const char* what;
    std::function<void()> apply;
  };
  GameObject* spare = nullptr;
  const Edit edits[] = {
      {"the root moves", [&] { root->transform().localPosition = {-4, 0.25f, 9}; }},
      {"the root turns", [&] { root->transform().localRotation = Quat::Euler(5, 6, 7); }},
      {"the middle scales", [&] { mid->transform().localScale = {1, 3, 1}; }},
      {"the root moves and a sibling reads it first",
       [&] {
         root->transform().localPosition = {2, 0.5f, -1};
         GameObject* sibling = e.CreateObject("Sibling", mid);
         (void)sibling->transform().position();
       }},
      {"the leaf itself moves", [&] { t.localPosition = {1, 1, 1}; }},
      {"the same value written again", [&] { t.localPosition = {1, 1, 1}; }},
      {"a zero of the other sign", [&] { t.localPosition = {-0.0f, 1, 1}; }},
      {"placed in the world", [&] { t.SetPosition({7, 8, 9}); }},
      {"turned in the world", [&] { t.SetRotation(Quat::Euler(0, 45, 0)); }},
      {"the middle goes under another parent", [&] { mid->transform().SetParent(&other->transform()); }},
      {"the leaf becomes a root", [&] { t.SetParent(nullptr); }},
      {"the leaf goes back under the middle", [&] { t.SetParent(&mid->transform(), false); }},
      {"a parent made where a destroyed one was",
       [&] {
         t.SetParent(nullptr, false);
         e.Destroy(other);  // and the middle with it
         e.Frame();
         spare = e.CreateObject("Spare");
         spare->transform().localPosition = {100, 0, 0};
         mid = e.CreateObject("Mid2", spare);
         t.SetParent(&mid->transform(), false);
       }},
  };
  for (const Edit& ed : edits) {
    ed.apply();
    ExpectFresh(t, ed.what);
  }
}

// Placing and turning in one call leaves the very local values the two calls leave.
TEST(TransformPlacing, PositionAndRotationTogetherMatchTheTwoCallsToTheBit) {
  Engine e{EngineConfig{.echoLog = false}};
  GameObject* root = e.CreateObject("Root");
  GameObject* mid = e.CreateObject("Mid", root);
  root->transform().localPosition = {1, -2, 3.5f};
  root->transform().SetLocalEulerAngles({0, 33, 0});
  mid->transform().SetLocalEulerAngles({12, -70, 5});
  mid->transform().localScale = {2, 0.5f, 0};  // a flat axis too
  GameObject* one = e.CreateObject("One", mid);
  GameObject* two = e.CreateObject("Two", mid);
  GameObject* loneA = e.CreateObject("LoneA");
  GameObject* loneB = e.CreateObject("LoneB");
  const Vec3 p{4.25f, -0.5f, 9};
  const Quat q = Quat{0.1f, 0.7f, -0.2f, 0.65f};  // not of unit length
  for (auto [a, b] : {std::pair{one, two}, std::pair{loneA, loneB}}) {
    SCOPED_TRACE(a->name);
    a->transform().SetPosition(p);
    a->transform().SetRotation(q);
    b->transform().SetPositionAndRotation(p, q);
    EXPECT_TRUE(SameBits(a->transform().localPosition, b->transform().localPosition));
    EXPECT_TRUE(SameBits(a->transform().localRotation, b->transform().localRotation));
    ExpectFresh(b->transform(), "read after placing");  // the pose made while placing
    b->transform().SetPositionAndRotation(p, q);
    root->transform().localPosition = {0, 5, 0};
    ExpectFresh(b->transform(), "placed again, then the root moved");
  }
}

// A look rotation turns forward onto the way asked for (straight up and down included), and
// the form taking a normal already made gives the same bits.
TEST(QuatTurning, LookRotationFacesTheWayAndLookAlongMatchesItToTheBit) {
  const Vec3 ways[] = {{0, 0, 1}, {0, 0, -3}, {2, 0, 0}, {-0.0f, 0, 1}, {0.3f, -0.0f, -0.9f},
                       {1, 2, 3}, {0, 5, 0}, {0, -1, 0}, {-4, 0.5f, 0.001f}, {1e-4f, 0, 0}};
  for (Vec3 w : ways) {
    SCOPED_TRACE(testing::Message() << w.x << " " << w.y << " " << w.z);
    const Quat q = Quat::LookRotation(w);
    const Vec3 f = q * Vec3::Forward(), n = w.Normalized();
    EXPECT_NEAR(f.x, n.x, 1e-5f);
    EXPECT_NEAR(f.y, n.y, 1e-5f);
    EXPECT_NEAR(f.z, n.z, 1e-5f);
    EXPECT_TRUE(SameBits(Quat::LookAlong(n), q));
  }
  EXPECT_TRUE(SameBits(Quat::LookRotation({}), Quat{}));
}

// Turning towards what it already faces gives the goal itself; otherwise at most the step.
TEST(QuatTurning, RotateTowardsStopsAtTheGoalAndStepsByTheMostAllowed) {
  const Quat goal{0, 1, 0, 0};  // half a turn about y, of unit length to the bit
  EXPECT_TRUE(SameBits(Quat::RotateTowards(goal, goal, 5), goal));
  EXPECT_TRUE(SameBits(Quat::RotateTowards(Quat{0, -1, 0, 0}, goal, 5), goal)) << "the same turn written the other way";
  EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(Quat{}, goal, 30), Quat{}), 30, 0.01);
  EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(Quat{}, goal, 500), goal), 0, 0.05) << "a step past the goal stops on it";
}

// Under a parent at the origin, unturned and unscaled, placing takes a short way for plain values:
// the local values must still be the ones of the general products, and the world values the
// chain's, zeros' signs, odd values and parents only nearly bare included.
TEST(TransformPlacing, UnderABareParentPlacingKeepsTheGeneralBits) {
  Engine e{EngineConfig{.echoLog = false}};
  GameObject* bare = e.CreateObject("Bare");
  GameObject* a = e.CreateObject("A", bare);
  GameObject* b = e.CreateObject("B", bare);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const struct {
    const char* what;
    Vec3 p;
    Quat q;
  } cases[] = {
      {"walking on the ground", {35.25f, 0, -13.5f}, {0, 0.0279244f, -0.0f, 0.99961f}},
      {"at the origin, unturned", {}, {}},
      {"zeros of the other sign", {-0.0f, 1, -0.0f}, {-0.0f, 0.7071f, -0.0f, 0.7071f}},
      {"not of unit length", {-4, 0.5f, 9}, {0.1f, 0.7f, -0.2f, 0.65f}},
      {"a tiny part that the length wipes out", {tiny, 0, -tiny}, {-tiny, 3, 0, 2}},
      {"an endless place", {inf, 0, 1}, {0, 0, 0, 1}},
      {"not a number", {1, nan, 1}, {0, nan, 0, 1}},
  };
  const struct {
    const char* what;
    Vec3 p;
    Quat q;
    Vec3 s;
  } parents[] = {
      {"bare", {}, {}, Vec3::One()},
      {"at -0", {-0.0f, 0, 0}, {}, Vec3::One()},
      {"turned by -0", {}, {0, -0.0f, 0, 1}, Vec3::One()},
      {"a hair off the origin", {0, 1e-30f, 0}, {}, Vec3::One()},
      {"scaled", {}, {}, {1, 2, 1}},
  };
  for (const auto& par : parents) {
    SCOPED_TRACE(par.what);
    bare->transform().localPosition = par.p;
    bare->transform().localRotation = par.q;
    bare->transform().localScale = par.s;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const Vec3 turned = par.q.Inverse() * (c.p - par.p);
      const Vec3 local{turned.x / par.s.x, turned.y / par.s.y, turned.z / par.s.z};
      const Quat localTurn = (par.q.Inverse() * c.q).Normalized();
      a->transform().SetPosition(c.p);
      a->transform().SetRotation(c.q);
      b->transform().SetPositionAndRotation(c.p, c.q);
      for (GameObject* g : {a, b}) {
        EXPECT_TRUE(SameBits(g->transform().localPosition, local)) << g->name;
        EXPECT_TRUE(SameBits(g->transform().localRotation, localTurn)) << g->name;
        ExpectFresh(g->transform(), "read after placing");
      }
    }
  }
  // The pose made while placing follows the parent when it moves away from the origin.
  bare->transform().localPosition = {};
  bare->transform().localRotation = {};
  bare->transform().localScale = Vec3::One();
  b->transform().SetPositionAndRotation({3, 0, 4}, {0, 0.6f, 0, 0.8f});
  for (const auto& par : parents) {
    bare->transform().localPosition = par.p;
    bare->transform().localRotation = par.q;
    bare->transform().localScale = par.s;
    ExpectFresh(b->transform(), par.what);
  }
}
