// The eleven steps of a frame, seen together in one frame, and the clock inside fixed steps.
#include <gtest/gtest.h>

#include "Probe.h"

using namespace ish;
using namespace ish::test;

namespace {

using S = std::vector<std::string>;

// Stands in for physics, the window and the stored settings: notes when the engine calls it.
class NotingModule : public Module {
 public:
  void FixedStep(Engine&) override { Journal().push_back("module.FixedStep"); }
  void Render(Engine&) override { Journal().push_back("module.Render"); }
  void EndFrame(Engine&) override { Journal().push_back("module.EndFrame"); }
};

class RenderOnly : public Module {
 public:
  void Render(Engine&) override { Journal().push_back("renderOnly.Render"); }
};
class HooksOfItsBase : public NotingModule {};

// Sets up one of everything a frame runs, from its Update of the frame before.
class Conductor : public Component {
 public:
  bool armed = false;
  std::vector<double> stepTimes;
  void Update() override {
    if (!armed) return;
    armed = false;
    StartCoroutine(StepWait());
    StartCoroutine(FrameWait());
    StartCoroutine(EndWait());
    Invoke("Due", 0.01);  // due inside the next frame
    GameObject* newcomer = engine().CreateObject("Newcomer");
    engine().DontDestroyOnLoad(newcomer);
    auto* p = newcomer->AddComponent<Probe>();
    p->label = "newcomer";
    p->logUpdates = false;
    // The destruction and the scene switch are asked for in the next frame, from its queue.
    Engine* e = &engine();
    e->mainThread().Post([e] {
      Journal().push_back("queue");
      e->Destroy(e->FindPath("/Doomed"));
      e->LoadScene("Next");
    });
  }
  void FixedUpdate() override {
    stepTimes.push_back(engine().time().time);
    Journal().push_back("FixedUpdate");
  }
  Routine StepWait() {
    co_await WaitForFixedUpdate();
    Journal().push_back("routine.step");
  }
  Routine FrameWait() {
    co_await NextFrame();
    Journal().push_back("routine.frame");
  }
  Routine EndWait() {
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();  // the first end of frame is the one it was started in
    Journal().push_back("routine.endOfFrame");
  }
  void Due() { Journal().push_back("invoke"); }
  static void Bind(TypeBuilder<Conductor>& b) { b.Method("Due", &Conductor::Due); }
};
ISH_COMPONENT(Conductor)

class FrameOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    engine.AddModule<NotingModule>();
    engine.SetSceneLoader([](const std::string& name, Scene&) -> std::string {
      Journal().push_back("load " + name);
      return {};
    });
  }
  Engine engine{EngineConfig{.echoLog = false}};
};

}  // namespace

TEST_F(FrameOrder, EveryStepOfOneFrameInItsPlace) {
  GameObject* keeper = engine.CreateObject("Keeper");
  engine.DontDestroyOnLoad(keeper);
  auto* conductor = keeper->AddComponent<Conductor>();
  auto* late = engine.CreateObject("Late")->AddComponent<Probe>();  // updates, late updates
  late->label = "probe";
  auto* doomed = engine.CreateObject("Doomed")->AddComponent<Probe>();
  doomed->label = "doomed";
  doomed->logUpdates = false;
  engine.DontDestroyOnLoad(late->gameObject());
  engine.Frame(0.02f);  // starts everything
  conductor->armed = true;
  engine.Frame(0.02f);  // asks for the next frame's work
  Take();

  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (S{"queue",                                                  // 1
                       "FixedUpdate", "probe.FixedUpdate", "module.FixedStep", "routine.step",  // 2
                       "newcomer.Start",                                         // 3
                       "probe.Update",                                           // 4
                       "routine.frame", "invoke",                                // 5
                       "probe.LateUpdate",                                       // 6
                       "module.Render",                                          // 7
                       "routine.endOfFrame",                                     // 8
                       "doomed.OnDisable", "doomed.OnDestroy",                   // 9
                       "load Next",                                              // 10
                       "module.EndFrame"}));                                     // 11
}

// Each hook reaches the modules whose type has it (its own or a base's), in the order added.
TEST_F(FrameOrder, ModulesHearTheHooksTheirTypesHaveInTheOrderAdded) {
  engine.AddModule<RenderOnly>();
  engine.AddModule<HooksOfItsBase>();
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (S{"module.FixedStep", "module.FixedStep", "module.Render", "renderOnly.Render", "module.Render",
                       "module.EndFrame", "module.EndFrame"}));
}

TEST_F(FrameOrder, FixedStepsReadTheirOwnTime) {
  auto* c = engine.CreateObject("C")->AddComponent<Conductor>();
  engine.Frame(0.02f);
  c->stepTimes.clear();
  engine.Frame(0.1f);  // five steps owed
  ASSERT_EQ(c->stepTimes.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(c->stepTimes[i], 0.04 + 0.02 * double(i), 1e-6) << "step " << i;
  EXPECT_NEAR(engine.time().time, 0.12, 1e-6) << "the frame's clock is back after the steps";
}

TEST_F(FrameOrder, TwoLoadsAskedInOneFrameSwitchOnceToTheLast) {
  engine.LoadScene("First");
  engine.LoadScene("Second");
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (S{"module.FixedStep", "module.Render", "load Second", "module.EndFrame"}));
  ASSERT_NE(engine.activeScene(), nullptr);
  EXPECT_EQ(engine.activeScene()->name(), "Second");
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (S{"module.FixedStep", "module.Render", "module.EndFrame"})) << "nothing is left pending";
}

// Headless frames longer than the cap would leave game time behind real time unseen.
TEST(FrameTime, AHeadlessFrameAboveTheCapIsClampedWithAWarning) {
  Engine engine{EngineConfig{.frameDt = 1.0f, .echoLog = false}};
  std::vector<LogLine> lines = engine.log().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_NE(lines[0].text.find("longest frame"), std::string::npos) << lines[0].text;
  engine.Step(3);
  EXPECT_NEAR(engine.time().time, engine.time().unscaledTime, 1e-6);
  EXPECT_NEAR(engine.time().time, 1.0, 1e-5);
}
