// The shipped robots and creatures move their parts as they walk, punch and change state,
// driven through the console in the real gameplay scene as a tester would.
#include <cmath>

#include "engine/anim/Animator.h"
#include "tests/game/enemies/ShippedScene.h"

using namespace ish;
using namespace ish::test;

namespace {

// Poses are judged by running the gameplay scene and reading joint rotations straight from the
// engine's objects. Tests send input or method calls through the console, let simulated time pass,
// then compare Animator states with the angles Pitch returns. WidestGap steps the scene while it
// measures, so two calls in a row cover consecutive stretches of time. Most checks are thresholds;
// the enemy test instead recomputes the expected angle for every frame from the controller's own
// clip and transition.
const std::string kRobot = "/PlayerForms/TrainRobot";

// Degrees a limb is swung about its sideways axis, read off where it takes a point hanging below it.
float Pitch(Quat q) {
  // With no rotation the point stays at (0, -1, 0) and the result is 0. Swung 90 degrees forward
  // it lands at (0, 0, 1), giving atan2(-1, 0) = -90, so a limb raised in front reads negative and
  // one behind reads positive.
  Vec3 down = q * Vec3{0, -1, 0};
  return std::atan2(-down.z, -down.y) * kRad2Deg;
}

class ShippedAnimation : public ShippedScene {
 protected:
  void SetUp() override {
    Play(0, 0);
    Ok("call /GameManager GameManager HideInfoPanel");
    Ok("place " + kRobot + " 0 0 -40 0");
    Advance(0.5);
  }
  GameObject* Part(const std::string& path) {
    GameObject* g = engine().FindPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  std::string State(const std::string& path) { return Ok("call " + path + " Animator CurrentState")["result"].get<std::string>(); }
  // The widest gap between two limbs' swings over `seconds`, frame by frame.
  float WidestGap(GameObject* a, GameObject* b, double seconds) {
    float widest = 0;
    // Frames last 1/60 s, so 0.5 seconds makes 30 steps. The window must cover enough of a stride
    // to catch the limbs at their furthest, because the gap closes each time they pass each other.
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      Ok("step 1");
      // Local rotations leave out any turn or lean of the parent, so only the limbs' own swing
      // counts.
      widest = std::max(widest, std::fabs(Pitch(a->transform().localRotation) - Pitch(b->transform().localRotation)));
    }
    return widest;
  }
};

}  // namespace

TEST_F(ShippedAnimation, TheRobotStridesWithItsLegsAndArmsApartAndStandsWithThemTogether) {
  GameObject* legL = Part(kRobot + "/LegL");
  GameObject* legR = Part(kRobot + "/LegR");
  GameObject* armL = Part(kRobot + "/Torso/ArmL");
  GameObject* armR = Part(kRobot + "/Torso/ArmR");
  EXPECT_LT(WidestGap(legL, legR, 0.5), 1) << "standing, the legs are side by side";
  Ok("input key W down");
  Advance(0.5);
  EXPECT_EQ(State(kRobot), "Walk");
  EXPECT_GT(WidestGap(legL, legR, 1), 40) << "mid-stride the legs are far apart";
  // W is still held, so this samples the second after the one used for the legs.
  EXPECT_GT(WidestGap(armL, armR, 1), 30) << "and the arms swing against them";
  Ok("input key W up");
  Advance(1.5);
  EXPECT_EQ(State(kRobot), "Idle");
  EXPECT_LT(WidestGap(legL, legR, 0.5), 1) << "the legs come back together once it stops";
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ShippedAnimation, APunchThrowsTheRightFistForwardAndTheArmComesBack) {
  GameObject* robot = Part(kRobot);
  GameObject* fist = Part(kRobot + "/Torso/ArmR/ForearmR/FistR");
  // Projecting the offset on the robot's forward axis cancels any movement of the robot itself;
  // only the fist's lead over the body is left.
  auto reach = [&] { return Dot(fist->transform().position() - robot->transform().position(), robot->transform().forward()); };
  float atRest = reach();
  Ok("call " + kRobot + " Animator SetTrigger punch");
  Advance(0.3);
  EXPECT_EQ(State(kRobot), "Punch");
  EXPECT_GT(reach() - atRest, 1.5f) << "the fist is thrown well out in front";
  Advance(1.2);
  EXPECT_EQ(State(kRobot), "Idle");
  EXPECT_LT(std::fabs(reach() - atRest), 0.3f) << "and pulled back once the punch is over";
}

TEST_F(ShippedAnimation, TheStompKeyRaisesALegThroughTheAttackLayerAndPutsItDownAgain) {
  GameObject* legR = Part(kRobot + "/LegR");
  Ok("input key K down");
  Ok("step 2");
  Ok("input key K up");
  Advance(0.45);
  EXPECT_EQ(Ok("call " + kRobot + " Animator GetLayerWeight 1")["result"].get<float>(), 1) << "the stomp turns its layer on";
  // Negative is forward, so this asks for a leg raised more than 50 degrees in front.
  EXPECT_LT(Pitch(legR->transform().localRotation), -50) << "the foot is high before it comes down";
  Advance(3);
  EXPECT_NEAR(Pitch(legR->transform().localRotation), 0, 1);
}

TEST_F(ShippedAnimation, AJumpTucksTheLegsUntilTheRobotLands) {
  GameObject* legL = Part(kRobot + "/LegL");
  GameObject* shinL = Part(kRobot + "/LegL/ShinL");
  Ok("input key Space down");
  Ok("step 2");
  Ok("input key Space up");
  Advance(0.3);
  EXPECT_EQ(State(kRobot), "Jump");
  EXPECT_LT(Pitch(legL->transform().localRotation), -25) << "the thigh comes up in front";
  // The shin's angle is relative to the thigh, and positive swings it backwards, which is the way
  // a knee bends.
  EXPECT_GT(Pitch(shinL->transform().localRotation), 45) << "and the knee folds";
  Advance(1.5);
  EXPECT_EQ(State(kRobot), "Idle");
  EXPECT_NEAR(Pitch(legL->transform().localRotation), 0, 1);
}

TEST_F(ShippedAnimation, AnEnemyRobotBlendsFromStandingIntoItsWalkOverTheTransitionsTime) {
  Advance(2);
  ASSERT_FALSE(LiveRobots().empty());
  GameObject* enemy = LiveRobots()[0];
  // The enemy's own brain would change the parameters under the test; the animator is driven by hand.
  for (const char* c : {"EnemyRobotShooter", "EnemyRobotMover"}) Ok("enable " + enemy->Path() + " " + c + " off");
  auto* anim = enemy->GetComponent<Animator>();
  ASSERT_TRUE(anim->IsInState("Idle0"));
  const AnimatorController& ctrl = *anim->activeController();
  const AnimatorStateDef& idle = ctrl.layers[0].states[static_cast<size_t>(ctrl.FindState(0, "Idle0"))];
  const AnimatorStateDef& walk = ctrl.layers[0].states[static_cast<size_t>(ctrl.FindState(0, "Walk"))];
  // Stays at -1 if Idle0 has no transition to Walk, which the check on the duration then catches.
  float duration = -1;
  for (const AnimatorTransition& t : idle.transitions)
    if (t.to == "Walk") duration = t.duration;
  ASSERT_GT(duration, 0.1f);
  const AnimationClipDef& walkClip = ctrl.clips[static_cast<size_t>(walk.clip)];
  const ClipCurve* legCurve = nullptr;
  for (const ClipCurve& c : walkClip.curves)
    if (ctrl.parts[static_cast<size_t>(c.part)] == "LegL" && c.property == ClipProperty::Rotation) legCurve = &c;
  ASSERT_NE(legCurve, nullptr);
  GameObject* leg = Part(enemy->Path() + "/LegL");

  Ok("set " + enemy->Path() + " Animator parameters {\"StartWalk\": true, \"Move\": 0.3}");
  Ok("step 1");
  ASSERT_TRUE(anim->IsInState("Walk")) << "the state changes at once";
  // This frame is time zero of both the blend and the walk clip; the loop below counts from it.
  EXPECT_NEAR(Pitch(leg->transform().localRotation), 0, 0.01) << "the first frame still shows the standing pose";
  const int frames = static_cast<int>(std::ceil(duration * 60));
  // The six extra frames check that the leg follows the clip alone once the blend has reached 1.
  for (int f = 1; f <= frames + 6; ++f) {
    Ok("step 1");
    float t = f / 60.0f;
    float walking = Pitch(SampleRotation(*legCurve, t, walkClip.smooth));
    float blend = std::min(1.0f, t / duration);
    SCOPED_TRACE("frame " + std::to_string(f));
    // The standing pitch is 0, so a linear blend leaves just the walk's share. With a duration of
    // 0.25 s, frame 6 is at t = 0.1 and blend = 0.4, so a clip pitch of -20 should show as -8.
    EXPECT_NEAR(Pitch(leg->transform().localRotation), walking * blend, 0.3);
    if (f == frames / 2) {
      // Without a real difference here, a leg that snapped straight to the walk would pass the
      // comparison above too.
      EXPECT_GT(std::fabs(walking * (1 - blend)), 3) << "half way, the leg is visibly short of its stride";
      const Json layer = Ok("anim " + enemy->Path())["layers"][0];
      EXPECT_EQ(layer["state"], "Walk");
      EXPECT_EQ(layer["fadingFrom"], "Idle0");
      EXPECT_NEAR(layer["crossfade"].get<float>(), blend, 0.02);
    }
  }
}

TEST_F(ShippedAnimation, TheBeastFormWalksOnFourLegsInStepPairs) {
  Ok("call /GameManager GameManager Transformation 4");
  Advance(2);  // the change of form takes 1.5 s
  const std::string legs = "/PlayerForms/Elephant/WolfLook/Spine/Leg";
  Ok("input key W down");
  Advance(0.5);
  EXPECT_EQ(State("/PlayerForms/Elephant"), "Walk");
  GameObject* fl = Part(legs + "FL");
  GameObject* fr = Part(legs + "FR");
  // FL is diagonal to BR, so those two should share a swing while FL and FR oppose each other.
  GameObject* br = Part(legs + "BR");
  EXPECT_GT(WidestGap(fl, fr, 1.2), 30) << "the front legs step in turn";
  EXPECT_LT(WidestGap(fl, br, 1.2), 1) << "and each moves with the hind leg across from it";
  Ok("input key W up");
}

TEST_F(ShippedAnimation, EveryShippedAnimatorFindsEveryPartItsClipsMove) {
  int withClips = 0;
  const Json found = Ok("which Animator");
  for (const Json& p : found["paths"]) {
    GameObject* g = Part(p.get<std::string>());
    auto* a = g ? g->GetComponent<Animator>() : nullptr;
    ASSERT_NE(a, nullptr);
    std::string err;
    // An Animator with no controller name carries its definition inline; a named one is looked up
    // through the engine, which explains a failure in err.
    std::shared_ptr<const AnimatorController> c = a->controller.empty()
                                                      ? std::make_shared<AnimatorController>(a->definition)
                                                      : AnimatorControllers::Of(engine()).Get(a->controller, err);
    ASSERT_NE(c, nullptr) << g->Path() << ": " << err;
    withClips += c->clips.empty() ? 0 : 1;
    for (const std::string& part : c->parts) EXPECT_NE(g->transform().Find(part), nullptr) << g->Path() << " has no part " << part;
  }
  // Guards against the loop passing only because no controller had a clip to check.
  EXPECT_GT(withClips, 0);
}
