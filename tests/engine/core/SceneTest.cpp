/*
 * Checks how scenes replace each other, how object paths resolve and how transforms compose. The
 * scene tests share a fixture whose loader fills a staging scene from code, and they read the
 * effects from the probes' journal and from handles. LoadScene and LoadSceneAsync only ask for a
 * switch, so those tests step frames between asking and checking. The path and transform tests
 * build an engine of their own and need no loader.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Probe.h"

using namespace ish;
using namespace ish::test;

namespace {
// Scenes made in code: each holds one object named after the scene, with a probe.
class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    // Position in this list is the build index, so LoadScene(1) means "Second" and index 7 names
    // nothing.
    engine.SetBuildList({"First", "Second"});
    // The loader reports success with an empty string and failure with the error's text.
    engine.SetSceneLoader([this](const std::string& name, Scene& staging) -> std::string {
      if (name != "First" && name != "Second") return "no scene named \"" + name + "\"";
      GameObject* g = engine.CreateObjectIn(staging, name + "Root");
      auto* p = g->AddComponent<Probe>();
      // Setting the label after AddComponent is early enough because Awake waits until the staging
      // scene is built. Had it run at once, the journal would show "p.Awake" instead of
      // "Second.Awake".
      p->label = name;
      p->logUpdates = false;
      return {};
    });
  }
  Engine engine{EngineConfig{.echoLog = false}};
};
}  // namespace

TEST_F(Scenes, SwitchHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  ASSERT_EQ(engine.LoadSceneNow("First"), "");
  GameObject* keeper = engine.CreateObject("Keeper");
  engine.DontDestroyOnLoad(keeper);
  Ref<GameObject> first = engine.FindPath("/FirstRoot");
  ASSERT_TRUE(first);
  // Throws away what loading First noted, so the journal below begins with the switch.
  Take();

  engine.LoadScene(1);
  EXPECT_TRUE(first) << "the old scene lives until the end of the frame";
  engine.Frame();
  EXPECT_FALSE(first);
  EXPECT_NE(engine.FindPath("/SecondRoot"), nullptr);
  EXPECT_NE(engine.FindPath("/Keeper"), nullptr);
  EXPECT_EQ(engine.activeScene()->name(), "Second");
  EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
  auto j = Take();
  // First has not had a frame yet, so its Start still comes in this one, before it is unloaded.
  // Second has no Start here because the switch ends the frame.
  std::vector<std::string> expect{"First.Start", "First.OnDisable", "First.OnDestroy", "Second.Awake",
                                  "Second.OnEnable"};  // built whole before anything runs
  EXPECT_EQ(j, expect);
}

TEST_F(Scenes, UnknownSceneIsALoggedErrorAndPlayGoesOn) {
  ASSERT_EQ(engine.LoadSceneNow("First"), "");
  engine.LoadScene("Nowhere");
  // The unknown name and the index past the list must each log an error, hence at least two below.
  engine.LoadScene(7);
  engine.Frame();
  EXPECT_EQ(engine.activeScene()->name(), "First");
  EXPECT_GE(engine.log().ErrorCount(), 2u);
}

TEST_F(Scenes, BackgroundLoadReportsProgressOverSeveralFrames) {
  ASSERT_EQ(engine.LoadSceneNow("First"), "");
  auto op = engine.LoadSceneAsync("Second");
  // While this is false the load may prepare but not switch: progress stops at 0.9 and isDone
  // stays false, however many frames pass.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 8; ++i) {
    engine.Frame();
    seen.push_back(op->progress);
  }
  EXPECT_FALSE(op->isDone);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f) << "held at 0.9 until activation is allowed";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // At least two frames must show a value strictly between 0 and 0.9, so a jump straight to the
  // hold point fails.
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 0.9f; }), 1);
  EXPECT_EQ(engine.activeScene()->name(), "First");
  op->allowSceneActivation = true;
  engine.Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.activeScene()->name(), "Second");
}

TEST_F(Scenes, WalletStyleSingletonIsReplacedAfterItsSceneIsGone) {
  static Ref<Probe> instance;
  // The static handle outlives a test's engine, so it is reset in case the test runs more than
  // once in a process.
  instance = nullptr;
  ASSERT_EQ(engine.LoadSceneNow("First"), "");
  instance = engine.FindPath("/FirstRoot")->GetComponent<Probe>();
  ASSERT_TRUE(instance);
  engine.LoadScene("Second");
  engine.Frame();
  EXPECT_FALSE(instance) << "a handle to an unloaded scene's object reads null";
}

TEST(Paths, SiblingsSharingANameTakeAnIndex) {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* hud = engine.CreateObject("HUD");
  engine.CreateObject("Icon", hud);
  GameObject* second = engine.CreateObject("Icon", hud);
  // Indexes count from 0 among siblings of the same name, and the first is also found without one.
  // The second Icon is therefore [1], and [2] is past the end.
  EXPECT_EQ(second->Path(), "/HUD/Icon[1]");
  EXPECT_EQ(engine.FindPath("/HUD/Icon[1]"), second);
  EXPECT_EQ(engine.FindPath("/HUD/Icon"), hud->transform().GetChild(0)->gameObject());
  EXPECT_EQ(engine.FindPath("/HUD/Icon[2]"), nullptr);
  EXPECT_EQ(engine.FindPath("HUD"), nullptr) << "a path starts with /";
  // Hiding the parent makes both icons inactive as well, which hides them from Find but not from
  // FindPath.
  hud->SetActive(false);
  EXPECT_EQ(engine.Find("/HUD/Icon"), nullptr) << "Find sees active objects only";
  EXPECT_EQ(engine.FindPath("/HUD/Icon[1]"), second);
}

TEST(TransformMath, WorldValuesFollowTheParent) {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* p = engine.CreateObject("P");
  GameObject* c = engine.CreateObject("C", p);
  p->transform().localPosition = {10, 0, 0};
  p->transform().SetEulerAngles({0, 90, 0});
  p->transform().localScale = {2, 2, 2};
  c->transform().localPosition = {0, 0, 1};
  // The offset (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by yaw 90 to (2, 0, 0), then moved by
  // the parent's (10, 0, 0), giving x = 12 and z = 0.
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 12, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  Vec3 f = p->transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-4) << "yaw 90 turns forward (+z) to +x";
  c->transform().SetPosition({10, 5, 0});
  EXPECT_NEAR(c->transform().position().y, 5, 1e-4);
  c->transform().SetParent(nullptr);
  EXPECT_NEAR(c->transform().position().y, 5, 1e-4) << "world position stays when reparented";
  Vec3 e = Quat::Euler(10, 20, 30).EulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 20, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
}

// World positions are what the parent chain gives, composed from the root down, to the bit:
// recordings replay only if a pose never changes by a rounding.
TEST(TransformMath, WorldPositionIsTheChainOfParentsToTheBit) {
  Engine engine{EngineConfig{.echoLog = false}};
  // Works out the position the slow way: the parent's own position by recursion, plus the local
  // offset scaled and then turned by the parent's world values. A root ends the recursion with its
  // local position.
  std::function<Vec3(const Transform&)> byParents = [&](const Transform& t) {
    Transform* p = t.parent();
    if (!p) return t.localPosition;
    return byParents(*p) + p->rotation() * Scale(p->lossyScale(), t.localPosition);
  };
  for (int depth : {1, 2, 7, 40}) {
    SCOPED_TRACE(depth);
    GameObject* g = nullptr;
    for (int i = 0; i < depth; ++i) {
      // The first pass gives a null parent and so makes the root. Each later link hangs under the
      // one before, leaving g as the deepest.
      g = engine.CreateObject("Link", g);
      Transform& t = g->transform();
      // Uneven values at each depth make a change in the order of the products likely to show as a
      // different rounding.
      t.localPosition = {0.37f * float(i) - 1.1f, 0.013f * float(i * i), 2.9f - 0.71f * float(i)};
      t.SetLocalEulerAngles({7.3f * float(i), 31.7f - 3.1f * float(i), 11.9f * float(i % 5)});
      t.localScale = {1.0f + 0.07f * float(i % 3), 0.93f, 1.0f + 0.011f * float(i)};
    }
    Vec3 want = byParents(g->transform()), got = g->transform().position();
    // Exact equality is meant here: a tolerance would hide the rounding differences this test
    // looks for.
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
  }
}
