/*
 * Checks when coroutines, delayed calls and posted work run relative to frames, physics steps and
 * the time scale. Waiter's routines append to steps as they pass each wait, Probe counts its Fire
 * calls, and Repeater notes how many Updates came before each Tick. A test advances the engine by
 * frames or seconds and compares what was reached. The scheduler's own counts then show whether
 * stopped or destroyed work left anything behind. The last test needs no engine and checks seeded
 * random draws.
 */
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
    // The lambda captures this, so the wait reads the current value of flag whenever it checks.
    co_await WaitUntil([this] { return flag; });
    steps.push_back("flag");
  }
  Routine Inner() {
    co_await WaitForSeconds(0.5);
    steps.push_back("inner");
  }
  Routine Outer() {
    // Outer resumes only when Inner has finished, so "inner" comes before "outer".
    co_await Inner();
    steps.push_back("outer");
  }
  Routine EndAndStep() {
    co_await WaitForFixedUpdate();
    steps.push_back("step");
    co_await WaitForEndOfFrame();
    steps.push_back("end");
  }
  // Only these two routines can be started by name; the tests start the others from the value
  // their function returns.
  static void Bind(TypeBuilder<Waiter>& b) {
    b.Method("GameWait", &Waiter::GameWait).Method("Frames", &Waiter::Frames);
  }
};
ISH_COMPONENT(Waiter)

class Scheduling : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Engine engine{EngineConfig{.echoLog = false}};
  // Members are initialised in order of declaration, so engine must stay above this line.
  Waiter* w = engine.CreateObject("W")->AddComponent<Waiter>();
  using S = std::vector<std::string>;
};

}  // namespace

TEST_F(Scheduling, RoutineRunsSynchronouslyToItsFirstWait) {
  w->StartCoroutine(w->GameWait());
  EXPECT_EQ(w->steps, S{"begin"});
  // The two advances add up to 1.05 s, so the checks fall on either side of the 1 s wait with some
  // margin for whole frames.
  engine.AdvanceGameSeconds(0.95);
  EXPECT_EQ(w->steps, S{"begin"});
  engine.AdvanceGameSeconds(0.1);
  EXPECT_EQ(w->steps, (S{"begin", "after 1s"}));
}

TEST_F(Scheduling, TimeScaleZeroFreezesGameWaitsButNotRealOnes) {
  w->StartCoroutine(w->GameWait());
  w->StartCoroutine(w->RealWait());
  engine.time().timeScale = 0;
  // With time frozen the target can never be reached, so the call must return false rather than go
  // on stepping.
  EXPECT_FALSE(engine.AdvanceGameSeconds(1.0)) << "game time cannot advance while frozen";
  engine.AdvanceRealSeconds(2.0);
  EXPECT_EQ(w->steps, (S{"begin", "after 1s real"}));
  engine.time().timeScale = 1;
  // None of the frozen time counted towards the game wait, so it still needs its full second.
  engine.AdvanceGameSeconds(1.05);
  EXPECT_EQ(w->steps, (S{"begin", "after 1s real", "after 1s"}));
}

TEST_F(Scheduling, FrameAndConditionWaits) {
  w->StartCoroutine(w->Frames());
  w->StartCoroutine(w->Until());
  EXPECT_EQ(w->steps, S{"f0"});
  engine.Frame();
  EXPECT_EQ(w->steps, (S{"f0", "f1"}));
  // Set before the frame, the flag is seen within it, so "flag" arrives in the same frame as "f2".
  w->flag = true;
  engine.Frame();
  EXPECT_EQ(w->steps, (S{"f0", "f1", "f2", "flag"}));
}

TEST_F(Scheduling, NestedRoutineRunsToItsEndFirst) {
  w->StartCoroutine(w->Outer());
  // Inner's 0.5 s is the only wait in the chain, so 0.6 s is enough for both routines to end.
  engine.AdvanceGameSeconds(0.6);
  EXPECT_EQ(w->steps, (S{"inner", "outer"}));
}

TEST_F(Scheduling, StepAndEndOfFrameWaits) {
  w->StartCoroutine(w->EndAndStep());
  engine.Frame(0.01f);
  EXPECT_TRUE(w->steps.empty()) << "no physics step in a 0.01 s frame";
  // The two frames add up to 0.02 s, which brings the first physics step. Both waits then end
  // within this one frame.
  engine.Frame(0.01f);
  EXPECT_EQ(w->steps, (S{"step", "end"})) << "the step comes first in a frame, the end of frame last";
}

TEST_F(Scheduling, DeactivationStopsRoutinesButDisablingDoesNot) {
  w->StartCoroutine(w->Frames());
  // Disabling leaves the routine running, so "f1" still comes. Deactivating the object below ends
  // it for good: "f2" never appears, even after reactivation.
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
  // Comparing with the count from before the call leaves out errors logged earlier.
  size_t errors = engine.log().ErrorCount();
  w->StartCoroutine("Missing");
  EXPECT_EQ(engine.log().ErrorCount(), errors + 1);
}

TEST_F(Scheduling, DestroyingTheComponentEndsItsRoutines) {
  w->StartCoroutine(w->GameWait());
  engine.Destroy(w->gameObject());
  // The component is gone by now, so the check asks the scheduler rather than reading w. Two
  // seconds would have been enough for the wait to end.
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
  // The first call comes after 0.5 s and the next ones 0.25 s apart, so three fall within 1.01 s
  // and take fired from 1 to 4. Being disabled does not hold them back.
  p->InvokeRepeating("Fire", 0.5, 0.25);
  engine.AdvanceGameSeconds(1.01);  // 0.5, 0.75, 1.0
  EXPECT_EQ(p->fired, 4);
  p->CancelInvoke("Fire");
  engine.AdvanceGameSeconds(1);
  EXPECT_EQ(p->fired, 4);

  p->Invoke("Fire", 0.5);
  // This destroys p along with its object, so what remains is checked through the scheduler's
  // count.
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
  // The three real seconds spent frozen took nothing off the delay, so it needs its whole 0.5 s
  // from here.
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
  // Joining first proves the call is already queued. A count of 0 then means it waits for the
  // frame, not that the thread was late.
  t.join();
  EXPECT_EQ(p->fired, 0);
  engine.Frame();
  EXPECT_EQ(p->fired, 1);
}

namespace {
// Delayed calls that cancel themselves, and a zero-delay call asked for during Update.
class Repeater : public Component {
 public:
  int ticks = 0;
  int stopAfter = 1;
  bool invokeInUpdate = false;
  int updatesSeen = 0;
  std::vector<int> updatesAtTick;  // how many Updates had run when each call came
  void Tick() {
    ++ticks;
    updatesAtTick.push_back(updatesSeen);
    // Cancels from inside the running call, so the scheduler has to cope with its current entry
    // being dropped.
    if (ticks >= stopAfter) CancelInvoke("Tick");
  }
  void Update() override {
    ++updatesSeen;
    if (invokeInUpdate) {
      // Cleared before asking, so later Updates do not ask again.
      invokeInUpdate = false;
      Invoke("Tick", 0);
    }
  }
  static void Bind(TypeBuilder<Repeater>& b) { b.Method("Tick", &Repeater::Tick); }
};
ISH_COMPONENT(Repeater)
}  // namespace

TEST_F(Scheduling, DelayedCallCancelledInItsOwnCallFreesItsSlot) {
  auto* r = engine.CreateObject("R")->AddComponent<Repeater>();
  for (int round = 0; round < 10000; ++round) {
    r->ticks = 0;
    // The first Tick already reaches stopAfter, which is 1, and cancels the repeat. No second call
    // may follow, even if the frame is longer than the 0.01 s period.
    r->InvokeRepeating("Tick", 0, 0.01);
    engine.Frame();
    ASSERT_EQ(r->ticks, 1) << "round " << round;
  }
  EXPECT_FALSE(r->IsInvoking());
  EXPECT_EQ(engine.scheduler().PendingInvokes(), 0u);
  // A slot lost in each round would add up to 10000 here.
  EXPECT_EQ(engine.scheduler().InvokeSlotsInUse(), 0u);

  // A plain zero-delay call cancelled inside itself fires once and leaves nothing behind.
  r->ticks = 0;
  r->Invoke("Tick", 0);
  engine.Step(3);
  EXPECT_EQ(r->ticks, 1);
  EXPECT_EQ(engine.scheduler().InvokeSlotsInUse(), 0u);
}

// Asked during Update, a zero-delay call is due at once: it comes in the same frame's pass of
// delayed calls, after the Updates, and only once.
TEST_F(Scheduling, ZeroDelayCallAskedInUpdateComesAfterTheUpdatesOnce) {
  auto* r = engine.CreateObject("R")->AddComponent<Repeater>();
  // A high limit keeps Tick from cancelling itself, so an unwanted second call would show in
  // ticks.
  r->stopAfter = 100;
  engine.Frame();  // started
  r->invokeInUpdate = true;
  engine.Frame();
  // The first frame ran one Update and the asking frame the second, so a recorded 2 puts the call
  // after the Update that asked for it.
  EXPECT_EQ(r->updatesAtTick, std::vector<int>{2}) << "in the frame of the Update that asked, after it";
  engine.Step(3);
  EXPECT_EQ(r->ticks, 1);
  EXPECT_EQ(engine.scheduler().InvokeSlotsInUse(), 0u);
}

TEST_F(Scheduling, RoutinesStartedByNameOrValueStopByIdAndByName) {
  RoutineId id = w->StartCoroutine("Frames");
  ASSERT_TRUE(id) << "a start by name gives the routine's id";
  // "f0" was written during the start itself, so stopping by id only prevents "f1" and "f2".
  w->StopCoroutine(id);
  engine.Step(3);
  EXPECT_EQ(w->steps, S{"f0"});

  w->steps.clear();
  w->StartCoroutine(w->Frames());
  w->StartCoroutine(w->GameWait());
  w->StopCoroutine("Frames");  // started from a value: still known by its function's name
  engine.Step(3);
  // GameWait wrote "begin" at its start and is still waiting out its second after three frames, so
  // it is the one routine left.
  EXPECT_EQ(w->steps, (S{"f0", "begin"}));
  EXPECT_EQ(engine.scheduler().RunningCount(), 1u) << "the other routine goes on";
}

TEST(RandomSource, SameSeedSameDrawsAndRangesHold) {
  // Both sources must be asked for the same draws in the same order, or their sequences would
  // drift apart.
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    EXPECT_GE(x, 3);
    // The integer range leaves out its upper end, giving 3 to 6, while the float check below
    // allows exactly 1.0.
    EXPECT_LT(x, 7);
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its minimum";
}
