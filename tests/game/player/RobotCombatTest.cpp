/*
 * Checks the robot's combat moves: the animator layer each one raises, how long it locks the power
 * buttons, and which effects it shows and hides. A move is started by calling its method on
 * PlayerEffectControl or RobotEffect, then game time is advanced to just before and just after
 * each moment when something is due. Both components work on the same animator and the same
 * buttons, so the timers of one move can run into those of another. RobotWorld wires it all up and
 * switches the robot on last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameManager.h"
#include "game/player/PlayerEffectControl.h"
#include "game/player/RobotEffect.h"
#include "game/player/RobotIK.h"
#include "game/player/comboEffect.h"

using namespace ish;

namespace {

// The robot with its two move components, three power buttons and the effects they switch.
struct RobotWorld {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* robot = nullptr;
  Animator* anim = nullptr;
  PlayerEffectControl* fx = nullptr;
  RobotEffect* re = nullptr;
  GameManager* gm = nullptr;

  GameObject* Obj(const std::string& n, GameObject* parent = nullptr, bool active = true) {
    GameObject* g = engine.CreateObject(n, parent);
    g->SetActive(active);
    return g;
  }

  RobotWorld() {
    engine.SetSceneLoader([](const std::string&, Scene&) { return std::string{}; });
    engine.LoadSceneNow("GamePlay");
    // Has to exist before the robot is switched on, because waking the robot sets this sky's
    // exposure.
    Obj("Sky")->AddComponent<RenderSettings>()->skybox = std::make_shared<Material>();
    GameObject* gmObj = Obj("GameManager", nullptr, false);
    gm = gmObj->AddComponent<GameManager>();
    GameManager::instance = gm;
    gm->player_Canvas = Obj("PlayerCanvas");
    // Kept inactive until the end of the constructor, so that both components wake with their
    // animator, buttons and effects already set.
    robot = Obj("TrainRobot", nullptr, false);
    anim = robot->AddComponent<Animator>();
    fx = robot->AddComponent<PlayerEffectControl>();
    re = robot->AddComponent<RobotEffect>();
    fx->anim = anim;
    re->robotanim = anim;
    for (int i = 0; i < 3; ++i) {
      // The buttons are children of the canvas, so hiding the canvas hides them as well. Locking
      // is a separate matter and goes through `interactable`.
      GameObject* b = Obj("Power" + std::to_string(i), gm->player_Canvas.get());
      b->AddComponent<Button>();
      fx->powersbtn.emplace_back(b);
    }
    fx->stomp_effect = Obj("StompImpact", nullptr, false);
    fx->spinParticles = Obj("SpinParticles", nullptr, false);
    fx->TornadoEffect = Obj("Tornado", nullptr, false);
    fx->hurricanekickCollider = Obj("KickVolume", robot, false);
    fx->spin = Obj("SpinSound")->AddComponent<AudioSource>();
    fx->spin->playOnAwake = false;
    fx->spin->clip = AudioClip{"Spin", 1.0f};
    re->_ball = Obj("Ball", nullptr, false);
    // One object plays both parts: the ball attack switches it on as `_ball` after 1 s and off as
    // `robo` at the end.
    re->robo = re->_ball;
    re->_camera = Obj("BallCamera", nullptr, false);
    re->powersound = Obj("BallSound", nullptr, false);
    re->combopower = Obj("ComboPunches", nullptr, false);
    robot->SetActive(true);
  }
  ~RobotWorld() { GameManager::instance = nullptr; }

  // True if every power button can be pressed, false if none can. A mixture, say two on and one
  // off, leaves both flags false, which fails the calling test and returns false.
  bool ButtonsLive() const {
    bool all = true, none = true;
    for (auto& b : fx->powersbtn) {
      bool on = b->GetComponent<Button>()->interactable;
      all = all && on;
      none = none && !on;
    }
    EXPECT_TRUE(all || none) << "the power buttons lock together";
    return all;
  }
};

// One script serves all five moves. It checks the trigger, the raised layer and the lock right
// after the start, then steps through the times at which they should end.
TEST(PlayerEffectControl, EachMoveLocksThePowerButtonsAndResetsItsLayer) {
  struct Case {
    const char* move;
    std::function<void(RobotWorld&)> start;
    double lock;      // seconds the power buttons stay locked (0: none)
    int layer;
    double resetAt;   // seconds until the layer's weight is back at 0
    const char* trigger;
  };
  const Case cases[] = {
      {"spin", [](RobotWorld& w) { w.fx->SpinAnim(); }, 2, 1, 1.5, "hurricane"},
      {"tornado", [](RobotWorld& w) { w.fx->Attack_Tornado(); }, 3, 1, 3.1, "frontattack"},
      {"combo", [](RobotWorld& w) { w.re->ComboEffect(); }, 4, 2, 3.5, "combo"},
      {"ball", [](RobotWorld& w) { w.re->BallEffect(); }, 0, 2, 1.5, "ballstomp"},
      // The stomp's layer goes back 1 s after its impact, here at once.
      {"stomp", [](RobotWorld& w) { w.fx->StompAnim(); w.fx->StompDamage(); }, 2, 1, 1.0, "stomp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    // Each move gets a new robot, so no timer left by the one before can unlock the buttons or
    // lower a layer.
    RobotWorld w;
    c.start(w);
    // Looks only at whether the animator knows a value under this name, which is enough because
    // the parameters start out empty in a new world.
    EXPECT_TRUE(w.anim->parameters.values.count(c.trigger)) << "trigger " << c.trigger << " fired";
    EXPECT_GT(w.anim->GetLayerWeight(c.layer), 0.9f);
    EXPECT_EQ(w.ButtonsLive(), c.lock == 0);
    // Look just before and just after each due time, in time order.
    struct Check {
      double at;
      bool layerUp, locked;
    };
    std::vector<double> due{c.resetAt};
    // The ball move has no lock, so it is checked only around its layer's reset, with the buttons
    // expected to be free throughout.
    if (c.lock > 0) due.push_back(c.lock);
    std::vector<Check> checks;
    // Each due time gives two checks, 0.05 s to either side. The spin yields 1.45, 1.55, 1.95 and
    // 2.05: the layer falls between the first two while the buttons stay locked until the last.
    for (double d : due)
      for (double at : {d - 0.05, d + 0.05}) checks.push_back({at, at < c.resetAt, at < c.lock});
    // Time can only be moved forward, and the two due times may come in either order. For the
    // tornado the layer's 3.05 and 3.15 are listed before the lock's 2.95, so unsorted checks
    // would ask for a step back.
    std::sort(checks.begin(), checks.end(), [](const Check& a, const Check& b) { return a.at < b.at; });
    double t = 0;
    for (const Check& k : checks) {
      // The check times count from the start of the move, so only the difference to the last one
      // is advanced.
      w.engine.AdvanceGameSeconds(k.at - t);
      t = k.at;
      SCOPED_TRACE(t);
      if (k.layerUp) EXPECT_GT(w.anim->GetLayerWeight(c.layer), 0.9f);
      else EXPECT_FLOAT_EQ(w.anim->GetLayerWeight(c.layer), 0);
      EXPECT_EQ(w.ButtonsLive(), !k.locked);
    }
  }
}

TEST(PlayerEffectControl, EffectsComeAndGoWithTheirMoves) {
  RobotWorld w;
  w.fx->SpinAnim();
  EXPECT_TRUE(w.fx->spinParticles->activeSelf());
  EXPECT_TRUE(w.fx->spin->isPlaying());
  // 1.45 s and then 1.55 s enclose the 1.5 s for which the spin's particles last.
  w.engine.AdvanceGameSeconds(1.45);
  EXPECT_TRUE(w.fx->spinParticles->activeSelf());
  w.engine.AdvanceGameSeconds(0.1);
  EXPECT_FALSE(w.fx->spinParticles->activeSelf());

  // Called without the stomp animation: the impact effect starts its own 1.5 s from this call.
  w.fx->StompDamage();
  EXPECT_TRUE(w.fx->stomp_effect->activeSelf());
  w.engine.AdvanceGameSeconds(1.45);
  EXPECT_TRUE(w.fx->stomp_effect->activeSelf());
  w.engine.AdvanceGameSeconds(0.1);
  EXPECT_FALSE(w.fx->stomp_effect->activeSelf());

  w.fx->Attack1();
  EXPECT_TRUE(w.fx->TornadoEffect->activeSelf());
  w.fx->HurriKickCollider();
  EXPECT_TRUE(w.fx->hurricanekickCollider->activeSelf());
  // No time passes between the two calls, so it is this one and not a timer that switches the kick
  // volume off.
  w.fx->HurriOffKickCollider();
  EXPECT_FALSE(w.fx->hurricanekickCollider->activeSelf());

  w.re->ComboEffect();
  EXPECT_TRUE(w.re->combopower->activeSelf());
  w.engine.AdvanceGameSeconds(3.55);
  EXPECT_FALSE(w.re->combopower->activeSelf());
}

TEST(RobotEffect, TheBallAttackHidesTheRobotControlsFromOneToSevenSeconds) {
  RobotWorld w;
  Material& sky = RenderSettings::Skybox(w.engine);
  EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 0.5f) << "set when the robot wakes";
  // Moved away from 0.5, so that the last check passes only if the attack sets the exposure again.
  sky.SetFloat("_Exposure", 1.3f);
  w.re->BallEffect();
  EXPECT_TRUE(w.re->powersound->activeSelf());
  // The steps add up to 0.95, 1.05, 6.95 and 7.05 s, to either side of the start at one second and
  // the end at seven.
  w.engine.AdvanceGameSeconds(0.95);
  EXPECT_TRUE(w.gm->player_Canvas->activeSelf());
  EXPECT_FALSE(w.re->_ball->activeSelf());
  w.engine.AdvanceGameSeconds(0.1);
  EXPECT_FALSE(w.gm->player_Canvas->activeSelf());
  EXPECT_TRUE(w.re->_ball->activeSelf());
  EXPECT_TRUE(w.re->_camera->activeSelf());
  w.engine.AdvanceGameSeconds(5.9);
  EXPECT_FALSE(w.gm->player_Canvas->activeSelf());
  w.engine.AdvanceGameSeconds(0.1);
  EXPECT_TRUE(w.gm->player_Canvas->activeSelf());
  EXPECT_FALSE(w.re->_camera->activeSelf());
  EXPECT_FALSE(w.re->powersound->activeSelf());
  EXPECT_FALSE(w.re->_ball->activeSelf()) << "the ball is the object switched off at the end here";
  EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 0.5f);
}

TEST(PlayerEffectControl, LocksDoNotCancelEachOther) {
  RobotWorld w;
  w.fx->SpinAnim();                  // unlock at 2
  w.engine.AdvanceGameSeconds(1.0);
  w.fx->Attack_Tornado();            // unlock at 4, but the spin's unlock still comes at 2
  // Now at 2.05 s. The spin's unlock has come and frees the buttons although the tornado's own
  // lock would run until 4. A single shared timer, restarted by each move, would fail here.
  w.engine.AdvanceGameSeconds(1.05);
  EXPECT_TRUE(w.ButtonsLive());
}

TEST(comboEffect, ShowsEveryPunchWheneverItIsEnabled) {
  RobotWorld w;
  GameObject* combo = w.Obj("Combo", nullptr, false);
  auto* c = combo->AddComponent<comboEffect>();
  for (int i = 0; i < 3; ++i) c->toonPunch.emplace_back(w.Obj("Punch" + std::to_string(i), combo, false));
  combo->SetActive(true);
  for (auto& p : c->toonPunch) EXPECT_TRUE(p->activeSelf());
  // One punch is hidden by hand, so enabling the combo again has to show it and cannot rely on the
  // first time.
  c->toonPunch[1]->SetActive(false);
  combo->SetActive(false);
  combo->SetActive(true);
  EXPECT_TRUE(c->toonPunch[1]->activeSelf());
}

TEST(RobotIK, PinsTheSetLimbsOnlyWhenActive) {
  RobotWorld w;
  GameObject* hand = w.Obj("HandTarget");
  hand->transform().SetPosition({1, 2, 3});
  GameObject* ikObj = w.Obj("IK", nullptr, false);
  auto* ik = ikObj->AddComponent<RobotIK>();
  // Only the player is given. The component has to find the animator on it by itself when enabled,
  // which the ASSERT below confirms.
  ik->player = w.robot;
  ik->IKPoints.rightHand = hand;
  ikObj->SetActive(true);
  ASSERT_EQ(ik->animator.get(), w.anim);
  ik->OnAnimatorIK(0);
  EXPECT_FLOAT_EQ(w.anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 0) << "ikActive is off";
  ik->ikActive = true;
  ik->OnAnimatorIK(0);
  // All four weights go to 1, even for the three limbs without a point. What an unset point leaves
  // alone is the goal's position, as the last check shows.
  for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
    EXPECT_FLOAT_EQ(w.anim->GetIKPositionWeight(g), 1);
    EXPECT_FLOAT_EQ(w.anim->GetIKRotationWeight(g), 1);
  }
  EXPECT_EQ(w.anim->GetIKPosition(AvatarIKGoal::RightHand), (Vec3{1, 2, 3}));
  EXPECT_EQ(w.anim->GetIKPosition(AvatarIKGoal::LeftHand), Vec3{}) << "an unset point leaves the limb";
}

}  // namespace
