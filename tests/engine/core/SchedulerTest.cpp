#include <gtest/gtest.h>

#include <thread>

#include "Probe.h"

using namespace ish;
using namespace ish::test;

namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> steps;
  bool flag = false;

  Routine GameWait() {
    steps.push_back("begin");
    co_await WaitForSeconds(1.0);
    steps.push_back("after 1s");
  }
  Routine RealWait() {
    co_await WaitForSecondsRealtime(1.0);
    steps.push_back("after 1s real");
  }
  Routine Frames() {
    steps.push_back("f0");
    co_await NextFrame();
    steps.push_back("f1");
    co_await NextFrame();
    steps.push_back("f2");
  }
  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    steps.push_back("flag");
  }
  Routine Inner() {
    co_await WaitForSeconds(0.5);
    steps.push_back("inner");
  }
  Routine Outer() {
    co_await Inner();
    steps.push_back("outer");
  }
  Routine EndAndStep() {
    co_await WaitForFixedUpdate();
    steps.push_back("step");
    co_await WaitForEndOfFrame();
    steps.push_back("end");
  }
  static void Bind(TypeBuilder<Waiter>& b) {
    b.Method("GameWait", &Waiter::GameWait).Method("Frames", &Waiter::Frames);
  }
};
ISH_COMPONENT(Waiter)

class Scheduling : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Engine engine{EngineConfig{.echoLog = false}};
  Waiter* w = engine.CreateObject("W")->AddComponent<Waiter>();
  using S = std::vector<std::string>;
};

}  // namespace

TEST_F(Scheduling, RoutineRunsSynchronouslyToItsFirstWait) {
  w->StartCoroutine(w->GameWait());
  EXPECT_EQ(w->steps, S{"begin"});
  engine.AdvanceGameSeconds(0.95);
  EXPECT_EQ(w->steps, S{"begin"});
  engine.AdvanceGameSeconds(0.1);
  EXPECT_EQ(w->steps, (S{"begin", "after 1s"}));
}

TEST_F(Scheduling, TimeScaleZeroFreezesGameWaitsButNotRealOnes) {
  w->StartCoroutine(w->GameWait());
  w->StartCoroutine(w->RealWait());
  engine.time().timeScale = 0;
  EXPECT_FALSE(engine.AdvanceGameSeconds(1.0)) << "game time cannot advance while frozen";
  engine.AdvanceRealSeconds(2.0);
  EXPECT_EQ(w->steps, (S{"begin", "after 1s real"}));
  engine.time().timeScale = 1;
  engine.AdvanceGameSeconds(1.05);
  EXPECT_EQ(w->steps, (S{"begin", "after 1s real", "after 1s"}));
}

TEST_F(Scheduling, FrameAndConditionWaits) {
  w->StartCoroutine(w->Frames());
  w->StartCoroutine(w->Until());
  EXPECT_EQ(w->steps, S{"f0"});
  engine.Frame();
  EXPECT_EQ(w->steps, (S{"f0", "f1"}));
  w->flag = true;
  engine.Frame();
  EXPECT_EQ(w->steps, (S{"f0", "f1", "f2", "flag"}));
}

TEST_F(Scheduling, NestedRoutineRunsToItsEndFirst) {
  w->StartCoroutine(w->Outer());
  engine.AdvanceGameSeconds(0.6);
  EXPECT_EQ(w->steps, (S{"inner", "outer"}));
}

TEST_F(Scheduling, StepAndEndOfFrameWaits) {
  w->StartCoroutine(w->EndAndStep());
  engine.Frame(0.01f);
  EXPECT_TRUE(w->steps.empty()) << "no physics step in a 0.01 s frame";
  engine.Frame(0.01f);
  EXPECT_EQ(w->steps, (S{"step", "end"})) << "the step comes first in a frame, the end of frame last";
}

TEST_F(Scheduling, DeactivationStopsRoutinesButDisablingDoesNot) {
  w->StartCoroutine(w->Frames());
  w->SetEnabled(false);
  engine.Frame();
  EXPECT_EQ(w->steps, (S{"f0", "f1"}));
  w->gameObject()->SetActive(false);
  w->gameObject()->SetActive(true);
  engine.Step(3);
  EXPECT_EQ(w->steps, (S{"f0", "f1"}));
  EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

TEST_F(Scheduling, StartByNameAndStopByName) {
  w->StartCoroutine("Frames");
  EXPECT_EQ(w->steps, S{"f0"});
  w->StopCoroutine("Frames");
  engine.Step(3);
  EXPECT_EQ(w->steps, S{"f0"});
  size_t errors = engine.log().ErrorCount();
  w->StartCoroutine("Missing");
  EXPECT_EQ(engine.log().ErrorCount(), errors + 1);
}

TEST_F(Scheduling, DestroyingTheComponentEndsItsRoutines) {
  w->StartCoroutine(w->GameWait());
  engine.Destroy(w->gameObject());
  engine.AdvanceGameSeconds(2);
  EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

TEST_F(Scheduling, DelayedCallsFireOnInactiveObjectsAndEndWithTheComponent) {
  GameObject* g = engine.CreateObject("G");
  auto* p = g->AddComponent<Probe>();
  p->logUpdates = false;
  p->Invoke("Fire", 1.0);
  EXPECT_TRUE(p->IsInvoking("Fire"));
  g->SetActive(false);
  engine.AdvanceGameSeconds(1.05);
  EXPECT_EQ(p->fired, 1) << "an inactive object's delayed call still fires";
  EXPECT_FALSE(p->IsInvoking());

  g->SetActive(true);
  p->SetEnabled(false);
  p->InvokeRepeating("Fire", 0.5, 0.25);
  engine.AdvanceGameSeconds(1.01);  // 0.5, 0.75, 1.0
  EXPECT_EQ(p->fired, 4);
  p->CancelInvoke("Fire");
  engine.AdvanceGameSeconds(1);
  EXPECT_EQ(p->fired, 4);

  p->Invoke("Fire", 0.5);
  engine.Destroy(g);
  engine.AdvanceGameSeconds(1);
  EXPECT_EQ(engine.scheduler().PendingInvokes(), 0u);
}

TEST_F(Scheduling, DelayedCallsStandStillAtTimeScaleZero) {
  auto* p = engine.CreateObject("G")->AddComponent<Probe>();
  p->logUpdates = false;
  p->Invoke("Fire", 0.5);
  engine.time().timeScale = 0;
  engine.AdvanceRealSeconds(3);
  EXPECT_EQ(p->fired, 0);
  engine.time().timeScale = 1;
  engine.AdvanceGameSeconds(0.55);
  EXPECT_EQ(p->fired, 1);
}

TEST_F(Scheduling, UnknownDelayedCallIsALoggedError) {
  auto* p = engine.CreateObject("G")->AddComponent<Probe>();
  size_t errors = engine.log().ErrorCount();
  p->Invoke("NoSuchMethod", 1);
  p->Invoke("Hit", 1);  // takes an argument: cannot be called by name
  EXPECT_EQ(engine.log().ErrorCount(), errors + 2);
  EXPECT_FALSE(p->IsInvoking());
}

TEST_F(Scheduling, MainThreadQueueRunsAtTheStartOfTheNextFrame) {
  auto* p = engine.CreateObject("G")->AddComponent<Probe>();
  p->logUpdates = false;
  std::thread t([&] { engine.mainThread().Post([p] { p->Fire(); }); });
  t.join();
  EXPECT_EQ(p->fired, 0);
  engine.Frame();
  EXPECT_EQ(p->fired, 1);
}

TEST(RandomSource, SameSeedSameDrawsAndRangesHold) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its minimum";
}
