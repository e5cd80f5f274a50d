// Clips that move an object's parts: sampling keys, and an animator's crossfades and layers
// laid over the rest pose.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

using namespace ish;

namespace {

ClipCurve Curve(ClipProperty p, std::vector<float> times, std::vector<Vec3> values) {
  ClipCurve c;
  c.part = 0;
  c.property = p;
  c.times = std::move(times);
  for (Vec3 v : values) {
    if (p == ClipProperty::Rotation) c.rotations.push_back(Quat::Euler(v));
    else c.vectors.push_back(v);
  }
  return c;
}

// Degrees a part is turned about x, read off where it takes a point hanging below it.
float PitchOf(Quat q) {
  Vec3 down = q * Vec3{0, -1, 0};
  return std::atan2(-down.z, -down.y) * kRad2Deg;
}

}  // namespace

TEST(ClipSampling, KeysAreHeldBeyondTheEndsAndBlendedBetweenStraightOrEased) {
  ClipCurve pos = Curve(ClipProperty::Position, {1, 2, 4}, {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}});
  struct Case {
    float t;
    bool smooth;
    Vec3 want;
  };
  for (Case c : {Case{0, false, {0, 0, 0}}, Case{1, false, {0, 0, 0}}, Case{1.25f, false, {2.5f, 0, 0}},
                 Case{1.25f, true, {1.5625f, 0, 0}}, Case{1.5f, true, {5, 0, 0}}, Case{3, false, {10, 10, 0}},
                 Case{3.5f, true, {10, 20 * 0.84375f, 0}}, Case{4, false, {10, 20, 0}}, Case{9, true, {10, 20, 0}}}) {
    Vec3 got = SampleVector(pos, c.t, c.smooth);
    EXPECT_NEAR(Distance(got, c.want), 0, 1e-4) << "t " << c.t << (c.smooth ? " eased" : " straight") << ": got "
                                               << got.x << ", " << got.y << ", " << got.z;
  }
  ClipCurve rot = Curve(ClipProperty::Rotation, {0, 1, 2}, {{0, 0, 0}, {90, 0, 0}, {-30, 0, 0}});
  for (auto [t, want] : std::vector<std::pair<float, float>>{{-1, 0}, {0.5f, 45}, {1, 90}, {1.5f, 30}, {2, -30}, {5, -30}})
    EXPECT_NEAR(PitchOf(SampleRotation(rot, t, false)), want, 0.05) << "t " << t;
}

namespace {

// Idle holds the arm down and the hand pulled in; Move swings the arm forward and lifts the
// leg, and leaves the hand alone. The crossfade between them lasts half a second.
const char* kSwing = R"({
  "parameters": { "Go": "bool" },
  "clips": {
    "Rest": { "parts": { "Arm": { "rotation": [[0, 0, 0, 0]] }, "Arm/Hand": { "position": [[0, 0, -1, 0]] } } },
    "Swing": { "parts": { "Arm": { "rotation": [[0, 0, 0, 0], [1, 90, 0, 0]] }, "Leg": { "position": [[0, 3, 0, 0], [1, 3, 2, 0]] } } },
    "Reach": { "parts": { "Arm": { "rotation": [[0, -80, 0, 0]] }, "Ghost": { "scale": [[0, 2, 2, 2]] } } },
    "Lunge": { "parts": { "Leg": { "position": [[0, 3, 0, 4]] } } }
  },
  "layers": [
    { "name": "Base", "states": [
      { "name": "Idle", "length": 1, "loop": true, "clip": "Rest",
        "transitions": [ { "to": "Move", "conditions": [ { "parameter": "Go" } ], "duration": 0.5 } ] },
      { "name": "Move", "length": 1, "loop": true, "clip": "Swing",
        "transitions": [ { "to": "Idle", "conditions": [ { "parameter": "Go", "equals": false } ], "duration": 0 } ] } ] },
    { "name": "Upper", "weight": 0, "weightFade": 0, "states": [ { "name": "Reach", "length": 1, "loop": true, "clip": "Reach" } ] },
    { "name": "Breath", "weight": 0, "weightFade": 0.4, "states": [ { "name": "Lunge", "length": 3, "clip": "Lunge" } ] }
  ]
})";

class SwingRig : public ::testing::Test {
 protected:
  struct Rig {
    GameObject *root = nullptr, *arm = nullptr, *hand = nullptr, *leg = nullptr;
    Animator* anim = nullptr;
  };
  void SetUp() override {
    Rig r = Make("Rig");
    root = r.root, arm = r.arm, hand = r.hand, leg = r.leg, anim = r.anim;
    engine.Step(2);
  }
  Rig Make(const char* name) {
    AnimatorController c;
    EXPECT_EQ(ParseController(Json::parse(kSwing), c), "");
    Rig r;
    r.root = engine.CreateObject(name);
    r.root->SetActive(false);  // the controller is given before the animator wakes
    r.arm = engine.CreateObject("Arm", r.root);
    r.hand = engine.CreateObject("Hand", r.arm);
    r.leg = engine.CreateObject("Leg", r.root);
    r.hand->transform().localPosition = {0, -0.5f, 0};
    r.leg->transform().localPosition = {3, 0, 0};
    r.leg->transform().localScale = {1, 2, 1};
    r.anim = r.root->AddComponent<Animator>();
    r.anim->definition = c;
    r.root->SetActive(true);
    return r;
  }
  Engine engine{EngineConfig{.frameDt = 0.1f, .echoLog = false}};
  GameObject *root = nullptr, *arm = nullptr, *hand = nullptr, *leg = nullptr;
  Animator* anim = nullptr;
};

}  // namespace

TEST_F(SwingRig, AStateChangeCrossfadesEachPartOverTheTransitionsDuration) {
  EXPECT_NEAR(hand->transform().localPosition.y, -1, 1e-5) << "the idle clip pulls the hand in";
  anim->SetBool("Go", true);
  int done = -1;
  // Frame 0 is the frame the transition is taken: the pose is still all idle. Each later frame
  // is 0.1 s into Move (the arm's own swing is 90 degrees a second) and 0.2 further into the fade.
  struct Row {
    int frame;
    float armPitch, legY, handY;
  };
  for (Row r : {Row{0, 0, 0, -1}, Row{1, 9 * 0.2f, 0.2f * 0.2f, -1 + 0.5f * 0.2f}, Row{2, 18 * 0.4f, 0.4f * 0.4f, -1 + 0.5f * 0.4f},
                Row{4, 36 * 0.8f, 0.8f * 0.8f, -1 + 0.5f * 0.8f}, Row{5, 45, 1, -0.5f}, Row{6, 54, 1.2f, -0.5f}}) {
    engine.Step(r.frame - done);
    done = r.frame;
    SCOPED_TRACE("frame " + std::to_string(r.frame));
    ASSERT_TRUE(anim->IsInState("Move")) << "the state changes at once; only the pose fades";
    // The keys are 90 degrees apart; a blend is within half a degree of an even turn.
    EXPECT_NEAR(PitchOf(arm->transform().localRotation), r.armPitch, 0.5);
    EXPECT_NEAR(leg->transform().localPosition.y, r.legY, 1e-4) << "a part only the new clip moves fades in from rest";
    EXPECT_NEAR(hand->transform().localPosition.y, r.handY, 1e-4) << "a part only the old clip moves fades back to rest";
    EXPECT_NEAR(leg->transform().localPosition.x, 3, 1e-5);
    EXPECT_FLOAT_EQ(leg->transform().localScale.y, 2) << "a property no clip moves is left alone";
  }
  // A transition of no duration cuts straight to its state.
  anim->SetBool("Go", false);
  engine.Step(1);
  EXPECT_NEAR(PitchOf(arm->transform().localRotation), 0, 0.05);
  EXPECT_NEAR(hand->transform().localPosition.y, -1, 1e-5);
  EXPECT_NEAR(leg->transform().localPosition.y, 0, 1e-5) << "the rest pose comes back when no clip moves a part";
}

TEST_F(SwingRig, AnUpperLayerLaysItsClipOverTheBaseByItsWeightAndAMissingPartIsReportedOnce) {
  anim->SetLayerWeight(1, 0.5f);
  engine.Step(1);
  EXPECT_NEAR(PitchOf(arm->transform().localRotation), -40, 0.05) << "half way from the idle arm to the reach";
  EXPECT_NEAR(hand->transform().localPosition.y, -1, 1e-5) << "the base layer still holds what the upper one leaves";
  anim->SetLayerWeight(1, 1);
  engine.Step(3);
  EXPECT_NEAR(PitchOf(arm->transform().localRotation), -80, 0.05);
  int warnings = 0;
  for (auto& l : engine.log().Lines()) warnings += l.text.find("\"Ghost\"") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1) << "a clip part that is not there is named once, and the other parts still move";
}

// The animator keeps its parts from its first frame: one destroyed is left out from then on
// (an object made in its place is not posed), one moved elsewhere is still posed.
TEST_F(SwingRig, APartDestroyedOrMovedAwayAfterBindingIsLeftOutOrStillPosed) {
  GameObject* elsewhere = engine.CreateObject("Elsewhere");
  leg->transform().SetParent(&elsewhere->transform(), false);
  engine.Destroy(hand);
  engine.Step(1);
  GameObject* stranger = engine.CreateObject("Hand", arm);  // likely where the hand's memory was
  stranger->transform().localPosition = {7, 7, 7};
  anim->SetBool("Go", true);
  engine.Step(6);
  EXPECT_EQ(stranger->transform().localPosition, (Vec3{7, 7, 7}));
  EXPECT_NEAR(PitchOf(arm->transform().localRotation), 45, 0.5) << "the other parts move on";
  EXPECT_NEAR(leg->transform().localPosition.y, 1, 1e-4) << "the moved leg is still posed";
}

TEST_F(SwingRig, CrossFadeByNameFadesAndTimeScaleZeroHoldsThePose) {
  anim->SetBool("Go", true);  // so Move stays once it is reached
  anim->CrossFade("Move", 1.0f);
  engine.Step(5);
  float mid = PitchOf(arm->transform().localRotation);
  EXPECT_NEAR(anim->CrossFadeProgress(0), 0.5f, 1e-4);
  EXPECT_NEAR(mid, 45 * 0.5f, 0.05);
  engine.time().timeScale = 0;
  engine.Step(10);
  EXPECT_NEAR(PitchOf(arm->transform().localRotation), mid, 1e-3) << "nothing moves while the game is paused";
  EXPECT_NEAR(anim->CrossFadeProgress(0), 0.5f, 1e-4);
}

// The game switches a layer's weight at once (a breath cut short half way through its clip);
// the pose follows over the layer's weightFade, while the weight reads what the game set.
TEST_F(SwingRig, ALayerWeightTheGameSwitchesFadesThePoseInsteadOfJumping) {
  auto legZ = [&] { return leg->transform().localPosition.z; };
  ASSERT_NEAR(legZ(), 0, 1e-5);
  // 0.1 s frames and a 0.4 s fade: the pose goes a quarter of the way each frame, in and out.
  for (float to : {1.0f, 0.0f}) {
    anim->SetLayerWeight(2, to);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(2), to) << "the game reads back what it set, at once";
    for (int f = 1; f <= 5; ++f) {
      engine.Step(1);
      float w = std::min(1.0f, 0.25f * f);
      if (to == 0) w = 1 - w;
      EXPECT_NEAR(anim->PosedLayerWeight(2), w, 1e-4) << "to " << to << ", frame " << f;
      EXPECT_NEAR(legZ(), 4 * w, 1e-4) << "to " << to << ", frame " << f << ": the leg moves by the posed weight";
    }
  }
  // A layer whose fade is 0 snaps, as the layering test relies on.
  anim->SetLayerWeight(1, 1);
  engine.Step(1);
  EXPECT_FLOAT_EQ(anim->PosedLayerWeight(1), 1);
}

// What some clip of the controller moves is the animator's: a script writing it is set back on
// the next frame, to the same bits as on a twin nobody touched, by the playing clip or to rest
// where that clip leaves it; what no clip moves stays as the script left it. Whether one layer
// alone poses the frame, a crossfade, or two layers.
TEST_F(SwingRig, WhatTheClipsMoveIsSetBackEachFrameWhateverAScriptWrote) {
  Rig twin = Make("Twin");
  engine.Step(1);
  struct Step {
    const char* what;
    std::function<void(Animator&)> change;
    int frames;
  };
  for (const Step& step : {Step{"idle alone", [](Animator&) {}, 1},
                           Step{"in a crossfade", [](Animator& a) { a.SetBool("Go", true); }, 2},
                           Step{"moving alone", [](Animator&) {}, 6},
                           Step{"under a second layer", [](Animator& a) { a.SetLayerWeight(1, 0.5f); }, 1},
                           Step{"back to idle alone", [](Animator& a) { a.SetLayerWeight(1, 0); a.SetBool("Go", false); }, 2}}) {
    SCOPED_TRACE(step.what);
    step.change(*anim);
    step.change(*twin.anim);
    engine.Step(step.frames);
    arm->transform().localRotation = Quat::Euler(0, 0, 77);
    hand->transform().localPosition = {9, 9, 9};
    leg->transform().localPosition = {9, 9, 9};
    leg->transform().localScale = {5, 5, 5};
    engine.Step(1);
    const Quat a = arm->transform().localRotation, b = twin.arm->transform().localRotation;
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w);
    EXPECT_EQ(hand->transform().localPosition, twin.hand->transform().localPosition);
    EXPECT_EQ(leg->transform().localPosition, twin.leg->transform().localPosition);
    EXPECT_EQ(leg->transform().localScale, (Vec3{5, 5, 5})) << "no clip scales the leg";
  }
}

TEST(ClipParsing, MistakesInClipsAreRefusedWithTheirPlace) {
  auto Err = [](const std::string& clips, const std::string& state) {
    AnimatorController c;
    return ParseController(Json::parse(R"({"clips": )" + clips + R"(, "states": [)" + state + "]}"), c);
  };
  const std::string ok = R"({"Swing": {"parts": {"Arm": {"rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]}}}})";
  struct Case {
    std::string clips, state, want;
  };
  for (const Case& c : std::vector<Case>{
           {ok, R"({"name": "A", "clip": "Swim"})", "states[0].clip: no clip named \"Swim\""},
           {ok, R"({"name": "A", "length": 0.5, "clip": "Swing"})", "states[0].clip: clip \"Swing\" has keys up to 1 s, past the state's length 0.5"},
           {R"({"S": {"parts": {"Arm": {"rotation": [[1, 0, 0, 0], [0.5, 1, 0, 0]]}}}})", R"({"name": "A"})",
            "clips.S.parts.Arm.rotation[1]: keys must be in rising time order"},
           {R"({"S": {"parts": {"Arm": {"spin": [[0, 0, 0, 0]]}}}})", R"({"name": "A"})", "clips.S.parts.Arm: unknown curve spin"},
           {R"({"S": {"parts": {"../Arm": {"scale": [[0, 1, 1, 1]]}}}})", R"({"name": "A"})", "clips.S.parts.../Arm: a part is a path below"},
           {R"({"S": {"parts": {"Arm": {"position": [[0, 1, 1]]}}}})", R"({"name": "A"})", "clips.S.parts.Arm.position[0]: expected [time, x, y, z]"},
           {ok, R"({"name": "A", "transitions": [{"to": "A", "exitTime": 1, "duration": -1}]})", "states[0].transitions[0].duration: must be 0 or more"},
           // Beyond a float, a time or speed would turn into infinity and the clip into nonsense.
           {R"({"S": {"parts": {"Arm": {"rotation": [[1e300, 0, 0, 0]]}}}})", R"({"name": "A"})",
            "clips.S.parts.Arm.rotation[0]: beyond the range of a float"},
           {ok, R"({"name": "A", "clip": "Swing", "loop": true, "speed": 1e300})", "states[0].speed: 1e+300 is beyond the range of a float"},
           {ok, R"({"name": "A", "length": -1e39})", "states[0].length: -1e+39 is beyond the range of a float"},
       }) {
    std::string got = Err(c.clips, c.state);
    EXPECT_NE(got.find(c.want), std::string::npos) << "got: " << got;
  }
  EXPECT_EQ(Err(ok, R"({"name": "A", "clip": "Swing"})"), "");
}

// The pose follows the keys wherever the state's time goes: forward through several keys a
// frame, wrapping round the loop, and back to the start when the state is played again.
TEST(ClipSampling, APartTakesTheKeysOfItsTimeAsTimeRunsOnWrapsAndStartsAgain) {
  Engine engine{EngineConfig{.frameDt = 0.07f, .echoLog = false}};
  AnimatorController c;
  ASSERT_EQ(ParseController(Json::parse(R"({
    "clips": { "Wave": { "smooth": true, "parts": { "Arm": {
      "rotation": [[0, 0, 0, 0], [0.1, 40, 0, 0], [0.15, 10, 30, 0], [0.5, -60, 0, 5], [0.9, 20, -10, 0], [1.2, 0, 0, 0]],
      "position": [[0.2, 0, 0, 0], [0.3, 1, 0, 0], [1.0, 1, 2, 0]] } } } },
    "layers": [ { "name": "Base", "states": [ { "name": "Wave", "length": 1.3, "loop": true, "clip": "Wave" } ] } ]
  })"), c), "");
  const ClipCurve* rot = nullptr;
  const ClipCurve* pos = nullptr;
  for (const ClipCurve& k : c.clips[0].curves) (k.property == ClipProperty::Rotation ? rot : pos) = &k;
  ASSERT_TRUE(rot && pos);
  GameObject* root = engine.CreateObject("Rig");
  root->SetActive(false);
  GameObject* arm = engine.CreateObject("Arm", root);
  Animator* anim = root->AddComponent<Animator>();
  anim->definition = c;
  root->SetActive(true);
  // Frame speeds that step within a segment, across several and over the loop's end.
  for (float speed : {1.0f, 0.3f, 4.0f, 11.0f, 1.0f}) {
    anim->speed = speed;
    for (int frame = 0; frame < 12; ++frame) {
      if (frame == 7) anim->Play("Wave");  // back to the start from the middle of the clip
      engine.Step(1);
      AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
      const float t = static_cast<float>(LoopRemainder(s.time, s.length));
      SCOPED_TRACE("speed " + std::to_string(speed) + " frame " + std::to_string(frame) + " at " + std::to_string(t));
      const Quat want = SampleRotation(*rot, t, true), got = arm->transform().localRotation;
      EXPECT_TRUE(want.x == got.x && want.y == got.y && want.z == got.z && want.w == got.w);
      EXPECT_NEAR(Distance(arm->transform().localPosition, SampleVector(*pos, t, true)), 0, 1e-6);
    }
  }
}
