/*
 * Steps a windowless engine over a small fixture scene and checks animator states, parameters,
 * clip events, layers and IK by what they leave behind. Arena loads the scene anew for each of its
 * tests; the component beside the animator records the calls that events and the IK pass make on
 * it. Most tests set a parameter, step the engine so that transitions are taken, then ask for the
 * state or the recorded calls. Two tests do without the scene: one builds a controller in C++, the
 * other parses small JSON definitions and looks for part of the error text.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"

using namespace ish;

namespace {
// The receiving end of clip events: it sits on the same object as the animator and keeps what it
// was called with, so that tests can count calls and check arguments and times.
class Receiver : public Component {
 public:
  std::vector<float> stomps;
  // Game time of each call, at the same index as its amount in stomps.
  std::vector<double> stompTimes;
  int footsteps = 0;
  std::vector<int> ikLayers;
  void StompDamage(float amount) {
    stomps.push_back(amount);
    stompTimes.push_back(time().time);
  }
  void Footstep() { ++footsteps; }
  void OnAnimatorIK(int layer) override {
    ikLayers.push_back(layer);
    auto* a = GetComponent<Animator>();
    a->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
    // Above the range on purpose: the IK test reads this weight back as 1.
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, 2);
  }
  // Clip events give their method as a string, so both handlers are bound under the names the
  // controllers use. OnAnimatorIK is a virtual override and needs no binding.
  static void Bind(TypeBuilder<Receiver>& b) {
    b.Method("StompDamage", &Receiver::StompDamage).Method("Footstep", &Receiver::Footstep);
  }
};
ISH_COMPONENT(Receiver)

class Arena : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is attached before the load, because the scene comes out of its data. A failed
    // ASSERT here keeps the test body from running on null pointers.
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("Arena"), "");
    robot = engine.FindPath("/Robot")->GetComponent<Animator>();
    rx = engine.FindPath("/Robot")->GetComponent<Receiver>();
    ASSERT_NE(robot->activeController(), nullptr);
  }
  // Matches a part of any line logged since the engine was made, so a hit may come from an earlier
  // step of the same test, but not from another test.
  bool Logged(const std::string& part) {
    for (auto& l : engine.log().Lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  // Declared first and so destroyed last: the module and the store below are both tied to it.
  Engine engine{EngineConfig{.echoLog = false}};
  AnimatorControllers& controllers = engine.AddModule<AnimatorControllers>(std::filesystem::path(ISH_FIXTURES) / "animators");
  DataStore store{ISH_FIXTURES};
  // Borrowed from the loaded scene, like rx; neither is deleted here.
  Animator* robot = nullptr;
  Receiver* rx = nullptr;
};
}  // namespace

TEST_F(Arena, AClipEventCallsItsMethodAtItsTimeAndNotWhilePaused) {
  engine.Step(1);
  robot->SetTrigger("Attack");
  engine.Step(1);
  ASSERT_TRUE(robot->IsInState("Stomp"));
  EXPECT_FALSE(robot->GetBool("Attack")) << "the trigger is used up by its transition";
  // Taken after the step that entered Stomp, so the event's time can be measured from the state's
  // start to within a frame.
  double entered = engine.time().time;

  engine.AdvanceGameSeconds(0.75);
  EXPECT_TRUE(rx->stomps.empty());
  engine.time().timeScale = 0;
  // Two seconds would be well past the event at 0.8 s if the clip ran on real time.
  engine.AdvanceRealSeconds(2);
  EXPECT_TRUE(rx->stomps.empty()) << "a paused game fires no events";
  engine.time().timeScale = 1;
  // 0.75 + 0.1 = 0.85 s of game time in the state, just past the event at 0.8 s.
  engine.AdvanceGameSeconds(0.1);
  ASSERT_EQ(rx->stomps.size(), 1u);
  EXPECT_FLOAT_EQ(rx->stomps[0], 40) << "the event's argument is passed";
  // A call comes on a frame, not between two, so one frame of 1/60 s is allowed, plus a little for
  // rounding.
  EXPECT_NEAR(rx->stompTimes[0] - entered, 0.8, 1.0 / 60 + 1e-6);

  engine.AdvanceGameSeconds(0.5);
  EXPECT_TRUE(robot->IsInState("Idle")) << "back once the clip reached its exit time";
  EXPECT_EQ(rx->stomps.size(), 1u);
}

TEST_F(Arena, TransitionsFollowTheParameters) {
  robot->SetBool("Walk", true);
  engine.Step(1);
  EXPECT_TRUE(robot->IsInState("Walk"));
  engine.AdvanceGameSeconds(1.0);
  EXPECT_EQ(rx->footsteps, 2) << "a looping clip fires its event on every pass";

  robot->SetBool("Walk", false);
  engine.Step(1);
  EXPECT_TRUE(robot->IsInState("Idle"));

  robot->SetInteger("Form", 1);
  engine.Step(1);
  EXPECT_TRUE(robot->IsInState("Car")) << "taken from any state";
  // Form is still 1, so the any-state condition holds on each of these ten frames. They add up to
  // about 0.167 s; a restart on each would keep the state's time near 0.
  engine.Step(10);
  EXPECT_TRUE(robot->IsInState("Car"));
  EXPECT_GT(robot->GetCurrentAnimatorStateInfo(0).time, 0.1) << "an any-state transition does not restart its own target";
  robot->SetInteger("Form", 0);
  engine.Step(1);
  EXPECT_TRUE(robot->IsInState("Idle"));

  // Triggers wait until a transition uses them, or until reset.
  robot->SetBool("Walk", true);
  // With both set, the transition on Walk is the one taken. It does not use Attack, so the trigger
  // stays set.
  robot->SetTrigger("Attack");
  engine.Step(1);
  EXPECT_TRUE(robot->IsInState("Walk"));
  EXPECT_TRUE(robot->GetBool("Attack"));
  robot->ResetTrigger("Attack");
  EXPECT_FALSE(robot->GetBool("Attack"));
}

TEST_F(Arena, ParametersAndLayersCheckTheControllerAndKeepTheirValues) {
  EXPECT_FLOAT_EQ(robot->GetFloat("Speed"), 0.5f) << "the controller's default";
  robot->SetFloat("Walk", 2);  // Walk is a bool
  EXPECT_FALSE(robot->GetBool("Walk"));
  robot->SetFloat("Mystery", 3);
  EXPECT_FLOAT_EQ(robot->GetFloat("Mystery"), 3) << "an undeclared name is kept";
  EXPECT_TRUE(Logged("\"Walk\" is a bool, not a float"));
  EXPECT_TRUE(Logged("\"Mystery\" is not in the controller"));

  EXPECT_EQ(robot->GetLayerIndex("Upper"), 1);
  EXPECT_FLOAT_EQ(robot->GetLayerWeight(0), 1);
  EXPECT_FLOAT_EQ(robot->GetLayerWeight(1), 0);
  // Weights are held to 0..1: 1.5 becomes 1, and -1 below becomes 0.
  robot->SetLayerWeight(1, 1.5f);
  EXPECT_FLOAT_EQ(robot->GetLayerWeight(1), 1);
  robot->SetLayerWeight(1, -1);
  EXPECT_FLOAT_EQ(robot->GetLayerWeight(1), 0);
}

// Setting through a kept slot does what setting by name does, for whichever animator is given.
TEST_F(Arena, ParametersSetThroughAKeptSlotActLikeSetByName) {
  AnimatorParameterSlot speed, walk;
  // The first call meets an empty slot and the second a used one; both have to write.
  for (float v : {2.0f, 3.5f}) robot->SetFloat("Speed", v, speed);
  EXPECT_FLOAT_EQ(robot->GetFloat("Speed"), 3.5f);
  robot->SetBool("Walk", true, walk);
  engine.Step(1);
  EXPECT_TRUE(robot->IsInState("Walk"));
  robot->SetBool("Attack", true, walk);  // a trigger takes a bool; the slot moves to it
  EXPECT_TRUE(robot->GetBool("Attack"));
  EXPECT_TRUE(robot->GetBool("Walk"));

  auto* walker = engine.FindPath("/Walker")->GetComponent<Animator>();
  // The slot was last used on the robot when the walker gets it. If it still led to the robot's
  // value, the robot would read 7 here instead of 1.
  robot->SetFloat("Speed", 1, speed);
  walker->SetFloat("Speed", 7, speed);  // another animator: its own value, not the first one's
  EXPECT_FLOAT_EQ(robot->GetFloat("Speed"), 1);
  EXPECT_FLOAT_EQ(walker->GetFloat("Speed"), 7);

  AnimatorParameterSlot wrong;
  // Done twice so that a refused first call cannot leave behind a slot that lets the second one
  // write.
  for (int i = 0; i < 2; ++i) robot->SetFloat("Walk", 2, wrong);  // Walk is a bool
  EXPECT_FLOAT_EQ(robot->parameters.values["Walk"].f, 0) << "a bool is not written as a float";
  EXPECT_TRUE(Logged("\"Walk\" is a bool, not a float"));
  // A value the data makes another type is refused from then on, as by name.
  robot->parameters.values["Speed"].type = AnimatorParameterType::Bool;
  // This slot has already written Speed as a float, so the type has to be checked on each set, not
  // just when the slot is first filled.
  robot->SetFloat("Speed", 9, speed);
  EXPECT_FALSE(robot->GetFloat("Speed") == 9);
  EXPECT_TRUE(Logged("\"Speed\" is a bool, not a float"));
}

TEST_F(Arena, TheIKPassRunsEachFrameForLayersThatAskForIt) {
  engine.Step(3);
  // One call per step, all for layer 1; layer 0 does not ask for the pass.
  EXPECT_EQ(rx->ikLayers, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(robot->GetIKPosition(AvatarIKGoal::RightHand), (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(robot->GetIKPositionWeight(AvatarIKGoal::RightHand), 1);
  EXPECT_FLOAT_EQ(robot->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0);
  robot->SetEnabled(false);
  engine.Step(2);
  EXPECT_EQ(rx->ikLayers.size(), 3u) << "a disabled animator does nothing";
}

TEST_F(Arena, InlineControllersAndDataValuesWork) {
  auto* walker = engine.FindPath("/Walker")->GetComponent<Animator>();
  auto* wrx = engine.FindPath("/Walker")->GetComponent<Receiver>();
  // Nothing is set by the test: the transition is taken from the scene's own parameter value.
  engine.Step(1);
  EXPECT_TRUE(walker->IsInState("Step")) << "Walk was true from the scene data";
  engine.AdvanceGameSeconds(1.0);
  EXPECT_EQ(wrx->footsteps, 3) << "an event at 0 s fires on entering and on each pass (0, 0.4, 0.8)";
}

TEST_F(Arena, EventsWithoutAReceiverAndMissingControllersAreReported) {
  // rx dangles once the object is destroyed, so the rest of the test leaves it alone.
  engine.Destroy(rx);
  engine.Step(1);
  robot->Play("Stomp");
  engine.AdvanceGameSeconds(1.0);
  EXPECT_TRUE(Logged("event StompDamage at 0.8 s of Stomp has no receiver on /Robot"));

  // The second name climbs out of the controllers folder and back in. It is refused just as a
  // missing one is.
  for (const char* name : {"Missing", "../animators/Robot"}) {
    SCOPED_TRACE(name);
    GameObject* g = engine.CreateObject("Extra");
    // Kept inactive while the component is added, so that the controller's name is in place before
    // the animator starts up.
    g->SetActive(false);
    auto* a = g->AddComponent<Animator>();
    a->controller = name;
    g->SetActive(true);
    EXPECT_EQ(a->activeController(), nullptr);
    EXPECT_TRUE(Logged(std::string("controller \"") + name + "\""));
    a->SetBool("Walk", true);
    EXPECT_TRUE(a->GetBool("Walk")) << "parameters still work without a controller";
    engine.Step(1);
  }
}

// A controller put together in code, its conditions not numbered as a read one's are: the
// transitions still follow the parameters, by name, every condition of one needed.
TEST(AnimatorController, OneMadeInCodeFollowsItsParametersByName) {
  Engine engine{EngineConfig{.echoLog = false}};
  AnimatorController c;
  for (auto [name, type] : {std::pair{"Go", AnimatorParameterType::Bool}, std::pair{"Speed", AnimatorParameterType::Float}}) {
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    c.parameters.push_back(p);
  }
  AnimatorLayerDef base;
  base.states.resize(2);
  base.states[0].name = "Rest";
  base.states[1].name = "Run";
  AnimatorTransition run;
  run.to = "Run";
  // The target is given by name and by index; 1 is the place of Run in base.states.
  run.toIndex = 1;
  run.conditions.resize(2);
  // The mode stays at its default, which for a bool is met once Go is true.
  run.conditions[0].parameter = "Go";
  run.conditions[1].parameter = "Speed";
  run.conditions[1].mode = ConditionMode::Greater;
  run.conditions[1].threshold = 1;
  base.states[0].transitions.push_back(run);
  c.layers.push_back(base);
  GameObject* g = engine.CreateObject("Runner");
  g->SetActive(false);
  auto* a = g->AddComponent<Animator>();
  a->definition = c;
  g->SetActive(true);
  a->SetBool("Go", true);
  // Go alone is true during these steps. If one condition were enough, the state would already be
  // Run.
  engine.Step(2);
  EXPECT_TRUE(a->IsInState("Rest")) << "Speed is not above 1 yet";
  a->SetFloat("Speed", 2);
  engine.Step(1);
  EXPECT_TRUE(a->IsInState("Run"));
}

TEST(AnimatorController, BadDefinitionsSayWhereTheyAreWrong) {
  struct Case {
    const char* json;
    // A part of the expected message: the place in the JSON, the reason, or both.
    const char* expect;
  };
  // Each definition holds one mistake. Those with states at the top level are still reported under
  // layers[0], since that short form is read as a single layer.
  const Case cases[] = {
      {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})", "layers[0].states[0].transitions[0].to: no state named \"B\""},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "needs conditions or an exitTime"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Go"}]}]}]})", "no parameter named \"Go\""},
      {R"({"parameters": {"Speed": "float"}, "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Speed"}]}]}]})", "needs equals, notEqual, greater or less"},
      {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "function": "Hit"}]}]})", "events[0].time: past the clip's length"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "a second state named \"A\""},
      {R"({"parameters": {"Go": "boolean"}})", "parameters.Go: unknown type"},
      {R"({"states": [{"name": "A", "lenght": 1}]})", "unknown key lenght"},
      {R"({"defaultState": "Z", "states": [{"name": "A"}]})", "defaultState: no state named \"Z\""},
      {R"({"layers": [{"name": "L", "weightFade": -0.1, "states": [{"name": "A"}]}]})", "layers[0].weightFade: must be 0 or more"},
      {R"({"layers": [{"name": "L", "weightFade": 90, "states": [{"name": "A"}]}]})", "layers[0].weightFade: expected seconds from 0 to 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AnimatorController out;
    std::string err = ParseController(Json::parse(c.json), out);
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
}
