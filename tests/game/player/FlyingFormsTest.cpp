// The flying forms' own rules, on tiny hand-made objects: the mini dragon's lift, keys and
// engine-force writer, the dragon's fire layers, the rotor, and the helicopter and train sounds.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/player/DragonFlyController.h"
#include "game/player/HeliPropeller.h"
#include "game/player/HeliSounds.h"
#include "game/player/MiniDragonControlPanel.h"
#include "game/player/MiniDragonController.h"
#include "game/player/TrainEngineSOund.h"
#include "platform/controls/TouchInput.h"
#include "platform/flight/HeliController.h"
#include "platform/flight/HeliRotor.h"

using namespace ish;

namespace {

// An engine with physics, whose modules are in place before the scene is loaded.
struct Sky {
  Engine engine{EngineConfig{.echoLog = false}};
  Sky() {
    engine.AddModule<PhysicsWorld>(engine);
    InputOf(engine);
    engine.SetSceneLoader([](const std::string&, Scene&) { return std::string{}; });
    engine.LoadSceneNow("Air");
  }
  TouchInput& in() { return InputOf(engine); }
};

// A mini dragon set up as the scene data does, after its first frame.
struct MiniDragon : Sky {
  // These initialisers run after the Sky base is built, so the engine they use already exists and
  // has its scene.
  GameObject* body = engine.CreateObject("MiniDragon");
  Rigidbody* rb = body->AddComponent<Rigidbody>();
  MiniDragonControlPanel* panel = body->AddComponent<MiniDragonControlPanel>();
  MiniDragonController* md = nullptr;
  MiniDragon() {
    rb->mass = 2;
    rb->useGravity = false;
    body->AddComponent<SphereCollider>();
    md = body->AddComponent<MiniDragonController>();
    md->ControlPanel = panel;
    md->HelicopterModel = rb;
    // The first frame runs the controller's set-up, which changes the engine force, so the tests
    // start from the settled value.
    engine.Step(1);
  }
  // One physics step of the panel with these keys held.
  void StepWith(std::initializer_list<const char*> keys) {
    for (const char* k : keys) in().SetKey(k, true);
    // Called directly, so that one call is exactly one step of the panel. Clearing the keys
    // afterwards keeps them from counting in the next call.
    panel->FixedUpdate();
    in().Clear();
  }
};

TEST(MiniDragonController, LiftFadesWithHeightToNothingAtTheEffectiveHeight) {
  MiniDragon d;
  ASSERT_EQ(d.md->EngineForce(), 20.0f) << "15 when enabled, 20 after the first set-up";
  d.md->UpHeli(true);
  struct Case {
    float height, liftPerMass;
  };
  // The lift falls in a straight line, 1000 x (1 - height / 100) per unit of mass. At height 50
  // and mass 2 that is a force of 1000. At 150 the line would give -500, but the lift must stop at
  // 0 and not pull down.
  for (const Case& c : {Case{0, 1000}, Case{50, 500}, Case{100, 0}, Case{150, 0}}) {
    SCOPED_TRACE(c.height);
    d.body->transform().SetPosition({0, c.height, 0});
    // Forces add up until physics uses them, so the sum is cleared to leave the push of a single
    // FixedUpdate.
    d.rb->pendingForce = {};
    d.md->FixedUpdate();
    EXPECT_NEAR(d.rb->pendingForce.y, c.liftPerMass * d.rb->mass, 1e-2f);
  }
  // Descend pushes down with the whole force at any height.
  d.md->UpHeli(false);
  d.md->DownHeli(true);
  d.rb->pendingForce = {};
  d.md->FixedUpdate();
  // The body is still at 150, where the lift was 0, yet the push down is the full -2000 for mass
  // 2.
  EXPECT_NEAR(d.rb->pendingForce.y, -1000 * d.rb->mass, 1e-2f);
}

TEST(MiniDragonController, SpeedKeysAlwaysWorkAndStopAtThreeGoingDown) {
  MiniDragon d;
  d.md->Adjustheight(4);
  // Each press of C takes off 0.5: 4 becomes 3.5, then 3, and the third press changes nothing.
  for (float expected : {3.5f, 3.0f, 3.0f}) {
    d.StepWith({"C"});
    EXPECT_EQ(d.md->EngineForce(), expected);
  }
  d.StepWith({"Space"});
  EXPECT_EQ(d.md->EngineForce(), 3.5f);
  EXPECT_TRUE(d.md->IsOnGround) << "still before any contact";
}

TEST(MiniDragonController, DirectionAndTurnKeysWaitForTheFirstContact) {
  MiniDragon d;
  // Drops any torque left by the set-up frame, so that the zero check below sees only this step.
  d.rb->pendingTorque = {};
  d.StepWith({"W", "D", "E"});
  // IsOnGround starts out true even though nothing has been touched. While it holds, the direction
  // and turn keys are ignored.
  EXPECT_EQ(d.md->hMove, (Vec2{0, 0}));
  EXPECT_EQ(d.rb->pendingTorque, (Vec3{0, 0, 0}));

  d.md->OnCollisionEnter(Collision{});
  EXPECT_FALSE(d.md->IsOnGround);
  d.StepWith({"W", "D", "E"});
  // One step moves each part by 0.02, here forward and to the right together.
  EXPECT_NEAR(d.md->hMove.y, 0.02f, 1e-6f);
  EXPECT_NEAR(d.md->hMove.x, 0.02f, 1e-6f);
  // 1.3 times mass 2 is a torque of 2.6.
  EXPECT_NEAR(d.rb->pendingTorque.y, (1.3f - 0.0f) * d.rb->mass, 1e-4f) << "turn right";
  // Let go: each part returns toward 0 by one step length.
  d.StepWith({});
  EXPECT_NEAR(d.md->hMove.y, 0.0f, 1e-6f);
}

// One setter feeds four outputs. For 40.7 the main rotor would get 3256 and is capped at 3000, the
// sub rotor gets 40.7 x 40 = 1628, the pitch is 40.7 / 40 = 1.0175, and the label drops the
// fraction.
TEST(MiniDragonController, TheEngineForceWriterSetsRotorsPitchAndLabel) {
  MiniDragon d;
  auto* main = d.engine.CreateObject("Main")->AddComponent<HeliRotor>();
  auto* sub = d.engine.CreateObject("Sub")->AddComponent<HeliRotor>();
  auto* sound = d.body->AddComponent<AudioSource>();
  auto* label = d.engine.CreateObject("Label")->AddComponent<Text>();
  d.md->MainRotorController = main;
  d.md->SubRotorController = sub;
  d.md->HelicopterSound = sound;
  d.md->engineForceText = label;
  d.md->SetEngineForce(40.7f);
  EXPECT_EQ(main->RotorSpeed, 3000.0f) << "40.7 x 80, held to 3000";
  EXPECT_NEAR(sub->RotorSpeed, 1628.0f, 1e-2f);
  EXPECT_NEAR(sound->pitch, 1.0175f, 1e-4f);
  EXPECT_EQ(label->text, "Height [ 40 ] ");
  EXPECT_EQ(d.md->EngineForce(), 40.7f);
  d.md->SetEngineForce(60);
  // 60 / 40 would be 1.5, so the pitch is capped at 1.2 while the force itself may go higher.
  EXPECT_EQ(sound->pitch, 1.2f);
}

TEST(DragonFlyController, FireInFlightLeavesTheFlightLayerUp) {
  Sky s;
  GameObject* dragon = s.engine.CreateObject("Dragon");
  auto* anim = dragon->AddComponent<Animator>();
  // Gives the animator three layers, so that the flight layer 1 and the fire layer 2 exist.
  anim->layerWeights = {1, 0, 0};
  auto* d = dragon->AddComponent<DragonFlyController>();
  d->dragonanim = anim;
  d->FlyingDragon();
  EXPECT_EQ(anim->GetLayerWeight(1), 1.0f);
  EXPECT_TRUE(anim->GetBool("Fly"));
  d->GroundAttack();  // ground fire raises layer 2 ...
  d->GroundAttack_2();
  EXPECT_EQ(anim->GetLayerWeight(2), 1.0f);
  s.engine.AdvanceGameSeconds(1.6);
  EXPECT_EQ(anim->GetLayerWeight(2), 0.0f) << "... and is reset 1.5 s later";
  EXPECT_EQ(anim->GetLayerWeight(1), 1.0f) << "the flight layer stays";
  d->WalkDragon();
  EXPECT_EQ(anim->GetLayerWeight(1), 0.0f);
  EXPECT_FALSE(anim->GetBool("Fly"));
}

TEST(HeliPropeller, TurnsAtThreeHundredDegreesASecondAndAHitRotorHoldsTheEngineDown) {
  Sky s;
  GameObject* heli = s.engine.CreateObject("Heli");
  heli->AddComponent<Rigidbody>()->useGravity = false;
  auto* ctl = heli->AddComponent<HeliController>();
  ctl->hoverAssist = false;
  GameObject* blades = s.engine.CreateObject("Blades", heli);
  auto* prop = blades->AddComponent<HeliPropeller>();
  prop->HeliBlades = blades;
  s.engine.Step(1);
  // The test never sets _heli, so the propeller has to find the helicopter by itself.
  EXPECT_EQ(prop->_heli.get(), heli);
  const Quat before = blades->transform().localRotation;
  s.engine.AdvanceGameSeconds(0.1);  // five physics steps
  // 300 degrees a second for 0.1 s is 30 degrees, or 6 in each of the five steps. The tolerance of
  // 3 is half a step, so one step too many or too few fails.
  EXPECT_NEAR(Quat::Angle(before, blades->transform().localRotation), 30.0f, 3.0f);

  // Starts at full force, so that the drop to three quarters can come only from the hit within the
  // second that follows.
  ctl->SetEngineForce(ctl->MaxEngineForce());
  prop->_hit = true;
  s.engine.AdvanceGameSeconds(1.0);
  EXPECT_LE(ctl->EngineForce(), 0.75f * ctl->MaxEngineForce());
  EXPECT_GT(ctl->EngineForce(), 0.7f * ctl->MaxEngineForce()) << "held near three quarters, not further";
}

TEST(HeliSounds, VolumeAndPitchFollowTheEngine) {
  Sky s;
  GameObject* heli = s.engine.CreateObject("Heli");
  heli->AddComponent<Rigidbody>()->isKinematic = true;
  auto* ctl = heli->AddComponent<HeliController>();
  GameObject* engineSound = s.engine.CreateObject("Engine", heli);
  auto* src = engineSound->AddComponent<AudioSource>();
  engineSound->AddComponent<HeliSounds>();
  struct Case {
    float force, volume, pitch;
  };
  // Volume is the share of the maximum force and pitch is that share plus 0.1, so half force gives
  // 0.5 and 0.6. The order full, none, half makes the sound follow the force both down and up.
  for (const Case& c : {Case{ctl->MaxEngineForce(), 1, 1.1f}, Case{0, 0, 0.1f}, Case{ctl->MaxEngineForce() / 2, 0.5f, 0.6f}}) {
    ctl->engineForce = c.force;
    s.engine.Step(1);
    EXPECT_NEAR(src->volume, c.volume, 1e-5f) << c.force;
    EXPECT_NEAR(src->pitch, c.pitch, 1e-5f) << c.force;
  }
}

TEST(TrainEngineSOund, PlaysOnlyWhileAPlayerFormIsNear) {
  Sky s;
  GameObject* train = s.engine.CreateObject("Train");
  auto* zone = train->AddComponent<BoxCollider>();
  zone->isTrigger = true;
  // The zone reaches 5 units from the centre along x, so the car is outside at 30 and inside at 0.
  zone->size = {10, 4, 10};
  auto* src = train->AddComponent<AudioSource>();
  src->SetEnabled(false);
  train->AddComponent<TrainEngineSOund>();
  GameObject* bystander = s.engine.CreateObject("Walker");
  // The walker stays in the middle of the zone for the whole test. It must not start the sound,
  // nor keep it on once the car has left.
  bystander->transform().SetPosition({0, 0, 0});
  bystander->AddComponent<SphereCollider>();
  bystander->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* player = s.engine.CreateObject("Car");
  player->tag = "Player";
  player->transform().SetPosition({30, 0, 0});
  player->AddComponent<BoxCollider>();
  player->AddComponent<Rigidbody>()->isKinematic = true;
  s.engine.AdvanceGameSeconds(0.1);
  EXPECT_FALSE(src->enabled()) << "only player forms count";
  // Enter, leave and enter again: the source has to switch off on leaving and be able to start a
  // second time.
  for (bool inside : {true, false, true}) {
    player->transform().SetPosition({inside ? 0.0f : 30.0f, 0, 0});
    s.engine.AdvanceGameSeconds(0.1);
    EXPECT_EQ(src->enabled(), inside);
  }
}

}  // namespace
