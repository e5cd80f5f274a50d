/*
 * Runs attacks, moving parts and damage handling in a small hand-built engine world and checks
 * what shows at chosen game times. World makes the objects, and its At() advances game time from
 * check to check, so a timed effect is read just before and just after its expected moment. Attack
 * tests wire a controller to an animator and buttons, start one attack, then read layer weights,
 * active flags and button locks. Health tests build a target with MakeDestructible, strike it, and
 * watch it through a Ref that turns false once the engine has removed the object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/player/MuscleCarHealthFunctionality.h"
#include "game/player/TankTracksRotator.h"
#include "game/player/TigerController.h"
#include "game/player/TireRotation.h"
#include "game/player/TurtleAttack.h"
#include "game/player/WolfController.h"
#include "platform/weapons/Damage.h"

using namespace ish;

namespace {

struct World {
  Engine engine{EngineConfig{.echoLog = false}};
  World() {
    engine.SetSceneLoader([](const std::string&, Scene&) { return std::string{}; });
    engine.LoadSceneNow("GamePlay");
  }
  // Pass active = false when components still need their fields set: activation then happens
  // later, by SetActive(true), with the wiring complete.
  GameObject* Obj(const std::string& n, GameObject* parent = nullptr, bool active = true) {
    GameObject* g = engine.CreateObject(n, parent);
    g->SetActive(active);
    return g;
  }
  // The buttons are separate objects that share one name, so tests must reach them through the
  // returned refs and not by name.
  std::vector<Ref<Button>> Buttons(int n) {
    std::vector<Ref<Button>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(Obj("AttackBtn")->AddComponent<Button>());
    return out;
  }
  // Steps to each time in turn and runs its check there.
  void At(std::vector<std::pair<double, std::function<void()>>> checks) {
    // Sorting lets callers list checks in any order. Times count from the call to At(), and only
    // the difference to the previous time is advanced: 0.95 then 1.05 advances 0.95 s and then 0.1
    // s.
    std::stable_sort(checks.begin(), checks.end(), [](auto& a, auto& b) { return a.first < b.first; });
    double t = 0;
    for (auto& [at, check] : checks) {
      engine.AdvanceGameSeconds(at - t);
      t = at;
      SCOPED_TRACE(at);
      check();
    }
  }
};

// True when no button is locked, which includes an empty list. A test that expects a lock
// therefore needs at least one button.
bool Live(const std::vector<Ref<Button>>& bs) {
  return std::all_of(bs.begin(), bs.end(), [](auto& b) { return b->interactable; });
}

TEST(TigerController, ClawAttackFollowsItsTimings) {
  World w;
  GameObject* beast = w.Obj("Lion");
  auto* tc = beast->AddComponent<TigerController>();
  tc->anim = beast->AddComponent<Animator>();
  tc->punchcollider = w.Obj("ClawVolume", beast, false);
  tc->attackeffect = w.Obj("ClawSlash", beast, false);
  tc->attackbtn = w.Buttons(2);
  tc->punchattack = beast->AddComponent<AudioSource>();
  tc->punchattack->playOnAwake = false;
  tc->punchattacksound = AudioClip{"Claw", 1.0f};
  tc->Attack_1();

  // No time has passed yet, so these are the effects Attack_1 must have before it returns:
  // collider on, one claw sound, layer 1 raised and the buttons locked.
  EXPECT_TRUE(tc->punchcollider->activeSelf());
  EXPECT_EQ(tc->punchattack->oneShots().size(), 1u);
  EXPECT_FLOAT_EQ(tc->anim->GetLayerWeight(1), 1);
  EXPECT_FALSE(Live(tc->attackbtn));
  // The slash effect appears at about 1 s. Collider, effect and layer end together at about 2.2 s,
  // and the buttons return only at about 2.3 s, so the reading at 2.25 catches the gap in which
  // the attack is over but still locked.
  w.At({{0.95, [&] { EXPECT_FALSE(tc->attackeffect->activeSelf()); }},
        {1.05, [&] { EXPECT_TRUE(tc->attackeffect->activeSelf()); }},
        {2.15, [&] {
           EXPECT_TRUE(tc->punchcollider->activeSelf());
           EXPECT_FLOAT_EQ(tc->anim->GetLayerWeight(1), 1);
         }},
        {2.25, [&] {
           EXPECT_FALSE(tc->punchcollider->activeSelf());
           EXPECT_FALSE(tc->attackeffect->activeSelf());
           EXPECT_FLOAT_EQ(tc->anim->GetLayerWeight(1), 0);
           EXPECT_FALSE(Live(tc->attackbtn));
         }},
        {2.35, [&] { EXPECT_TRUE(Live(tc->attackbtn)); }}});
}

// One table drives the attacks of three controllers. Each row gets a fresh World, so timers and
// button locks from one attack can't reach the next.
TEST(BeastAttacks, LocksAndLayerResetsFollowTheirTables) {
  struct Case {
    const char* what;
    std::function<void(GameObject&, Animator*, std::vector<Ref<Button>>&)> start;
    int layer;
    // Both times are game seconds after the attack starts: resetAt is when the layer weight drops
    // from 1 to 0, lock is when the buttons come back.
    double resetAt, lock;  // lock 0: the buttons are not locked
  };
  const Case cases[] = {
      {"roar", [](GameObject& g, Animator* a, auto& b) {
         auto* c = g.AddComponent<TigerController>(); c->anim = a; c->attackbtn = b; c->Attack_2_roar(); }, 1, 2.5, 3},
      {"elephant hit", [](GameObject& g, Animator* a, auto& b) {
         auto* c = g.AddComponent<TigerController>(); c->anim = a; c->attackbtn = b; c->ElephantAttack_1(); }, 1, 1.5, 1.8},
      {"elephant stomp", [](GameObject& g, Animator* a, auto& b) {
         auto* c = g.AddComponent<TigerController>(); c->anim = a; c->attackbtn = b; c->ElephantAttack_2(); }, 1, 1.5, 1.8},
      {"wolf bite 1", [](GameObject& g, Animator* a, auto& b) {
         auto* c = g.AddComponent<WolfController>(); c->anim = a; c->attackbtn = b; c->WolfAttack_1(); }, 1, 1.5, 1.8},
      {"wolf bite 2", [](GameObject& g, Animator* a, auto& b) {
         auto* c = g.AddComponent<WolfController>(); c->anim = a; c->attackbtn = b; c->WolfAttack_2(); }, 1, 1.5, 1.8},
      {"fire breath", [](GameObject& g, Animator* a, auto&) {
         // The turtle is given no buttons, so the two the test made have to stay interactable
         // throughout.
         auto* c = g.AddComponent<TurtleAttack>(); c->turtlenanim = a; c->GroundAttack(); }, 2, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    GameObject* beast = w.Obj("Beast");
    Animator* anim = beast->AddComponent<Animator>();
    auto buttons = w.Buttons(2);
    c.start(*beast, anim, buttons);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(c.layer), 1);
    std::vector<std::pair<double, std::function<void()>>> checks;
    // Both moments are probed 0.05 s to either side. For the roar (2.5 and 3) that gives 2.45,
    // 2.55, 2.95 and 3.05: the layer reads 1 and then 0 from 2.55 on, while the buttons stay
    // locked up to 2.95 and are live at 3.05.
    for (double d : {c.resetAt, c.lock}) {
      // With lock 0 only the probes around resetAt remain. Both are later than 0, so at > c.lock
      // expects live buttons each time.
      if (d == 0) continue;
      // The probe time is captured by value because it changes with each pass, while the checks
      // run later, in w.At(). The animator, buttons and row are captured by reference and outlive
      // that call.
      for (double at : {d - 0.05, d + 0.05})
        checks.push_back({at, [&, at] {
                            EXPECT_FLOAT_EQ(anim->GetLayerWeight(c.layer), at < c.resetAt ? 1.0f : 0.0f);
                            EXPECT_EQ(Live(buttons), at > c.lock);
                          }});
    }
    w.At(checks);
  }
}

TEST(TigerController, DragonRoarShowsItsEffectForOneAndAHalfSeconds) {
  World w;
  GameObject* dragon = w.Obj("Dragon");
  auto* tc = dragon->AddComponent<TigerController>();
  tc->roareffect = w.Obj("RoarFlames", dragon, false);
  tc->roaraudiosource = dragon->AddComponent<AudioSource>();
  tc->roaraudiosource->playOnAwake = false;
  tc->roarsound = AudioClip{"Roar", 2.0f};
  tc->DragonRoar();
  EXPECT_TRUE(tc->roareffect->activeSelf());
  EXPECT_EQ(tc->roaraudiosource->oneShots().size(), 1u);
  w.At({{1.45, [&] { EXPECT_TRUE(tc->roareffect->activeSelf()); }},
        {1.55, [&] { EXPECT_FALSE(tc->roareffect->activeSelf()); }}});
}

TEST(TankTracksRotator, TracksScrollBySpeedEachFrame) {
  World w;
  // The tank stays inactive until its body, mesh and multiplier are in place, so that the rotator
  // wakes up with its set-up complete.
  GameObject* tank = w.Obj("Tank", nullptr, false);
  auto* body = tank->AddComponent<Rigidbody>();
  body->useGravity = false;
  GameObject* tracks = w.Obj("Tracks", tank);
  auto* mesh = tracks->AddComponent<MeshRenderer>();
  mesh->SetMaterials({std::make_shared<Material>()});
  // A start other than zero shows that scrolling adds to the offset already on the material
  // instead of replacing it.
  mesh->sharedMaterial()->mainTextureOffset = {0.25f, 0.5f};
  auto* rot = tank->AddComponent<TankTracksRotator>();
  rot->TankTracks = mesh;
  rot->OffsetMultiplier = 0.01f;
  tank->SetActive(true);
  // The test never assigns TankMass, so activation must have found the tank's own Rigidbody. The
  // scroll checks below depend on it, hence ASSERT.
  ASSERT_EQ(rot->TankMass.get(), body);
  body->velocity = {3, 0, 4};  // 5 m/s
  w.engine.Step(2);
  Vec2 o = mesh->material().mainTextureOffset;
  // Speed 5 times multiplier 0.01 is 0.05 a frame, taken off x. Two frames bring 0.25 down to
  // 0.15, and y keeps its 0.5.
  EXPECT_NEAR(o.x, 0.25f - 2 * 0.05f, 1e-5);
  EXPECT_FLOAT_EQ(o.y, 0.5f);
  body->velocity = {};
  w.engine.Step(3);
  EXPECT_NEAR(mesh->material().mainTextureOffset.x, 0.15f, 1e-5) << "a standing tank's tracks stand";
}

TEST(TireRotation, CopiesTheHubsRotation) {
  World w;
  GameObject* hub = w.Obj("Hub");
  // The wheel is not a child of the hub, so the 30 degrees can reach it only through the
  // component.
  auto* wheel = w.Obj("Wheel")->AddComponent<TireRotation>();
  wheel->tire = hub;
  hub->transform().SetEulerAngles({30, 0, 0});
  w.engine.Step(2);
  EXPECT_NEAR(wheel->transform().eulerAngles().x, 30, 1e-3);
}

struct Destructible {
  GameObject* obj;
  MuscleCarHealthFunctionality* h;
};

// Builds an inactive target at (5, 0, 5), wires it and then activates it. The blast point is a
// child 3 units up, so its world position is (5, 3, 5). The blast template stays inactive, yet
// FindAllNamed still counts it, so tests must allow for one "Blast" before anything explodes.
Destructible MakeDestructible(World& w, const std::string& tag, float health) {
  GameObject* g = w.Obj("Target", nullptr, false);
  g->tag = tag;
  auto* h = g->AddComponent<MuscleCarHealthFunctionality>();
  h->EnemyHealth = health;
  g->AddComponent<AudioSource>()->playOnAwake = false;
  h->BlastSound = AudioClip{"Blast", 1.0f};
  h->TriggerCollider = g->AddComponent<BoxCollider>();
  h->BodyCollider = g->AddComponent<BoxCollider>();
  h->HealthCanvas = w.Obj("HealthBar", g);
  g->transform().SetPosition({5, 0, 5});
  GameObject* at = w.Obj("BlastPoint", g);
  at->transform().localPosition = {0, 3, 0};
  h->BlastLocation = at;
  h->BlastObject = w.Obj("Blast", nullptr, false);
  g->SetActive(true);
  return {g, h};
}

// The 300 health goes to 200 by way of the weapon system and then to exactly 0 by a direct call,
// so both routes must change the same health and death must include zero.
TEST(MuscleCarHealthFunctionality, ExactlyZeroKillsAndTheDeadIgnoreMore) {
  World w;
  auto [g, h] = MakeDestructible(w, "Enemy", 300);
  // Tells whether the object still exists after the engine has removed it, when the raw pointer g
  // may no longer be used.
  Ref<GameObject> alive = g;
  SendDamage(*g, DamageRecord{.Damage = 100, .Owner = {}});  // a shot of the weapon system
  EXPECT_FLOAT_EQ(h->EnemyHealth, 200);
  EXPECT_FALSE(h->Dead);
  EXPECT_TRUE(h->HealthCanvas->activeSelf());
  h->ReduceEnemyHealth(200);
  EXPECT_TRUE(h->Dead);
  EXPECT_FALSE(h->HealthCanvas->activeSelf());
  EXPECT_FALSE(h->TriggerCollider->enabled());
  EXPECT_FALSE(h->BodyCollider->enabled());
  auto* src = g->GetComponent<AudioSource>();
  ASSERT_EQ(src->oneShots().size(), 1u);
  EXPECT_FLOAT_EQ(src->volume, 0.7f);
  // Pitch is checked against a range because it has no single expected value.
  EXPECT_GE(src->pitch, 0.8f);
  EXPECT_LE(src->pitch, 1.2f);
  h->ReduceEnemyHealth(500);
  EXPECT_FLOAT_EQ(h->EnemyHealth, 0) << "dead for good";
  EXPECT_EQ(src->oneShots().size(), 1u);
  // 2.4 s and then 0.2 s more make 2.6 s, which puts the removal at 2.5 s between the two
  // readings.
  w.engine.AdvanceGameSeconds(2.4);
  EXPECT_TRUE(alive);
  w.engine.AdvanceGameSeconds(0.2);
  EXPECT_FALSE(alive) << "removed 2.5 s after it died";
}

TEST(MuscleCarHealthFunctionality, BlastsAtTheBlastPointOrAtATowerItself) {
  for (bool tower : {false, true}) {
    SCOPED_TRACE(tower);
    World w;
    auto [g, h] = MakeDestructible(w, "Enemy", 100);
    h->TowerGun = tower;
    // Counts the template too, so the check below asks for exactly one new object.
    size_t before = w.engine.FindAllNamed("Blast").size();
    h->ReduceEnemyHealth(100);
    auto blasts = w.engine.FindAllNamed("Blast");
    ASSERT_EQ(blasts.size(), before + 1);
    Vec3 expect = tower ? Vec3{5, 0, 5} : Vec3{5, 3, 5};
    EXPECT_EQ(blasts.back()->transform().position(), expect);
    Ref<GameObject> blast = blasts.back();
    w.engine.AdvanceGameSeconds(1.6);
    EXPECT_FALSE(blast) << "the explosion goes after 1.5 s";
  }
}

TEST(MuscleCarHealthFunctionality, AVehicleBecomesItsWreckAtOnce) {
  World w;
  auto [g, h] = MakeDestructible(w, "Vehicle", 100);
  g->AddComponent<MeshRenderer>();
  GameObject* wreckTemplate = w.Obj("Wreck", nullptr, false);
  h->DestroyedCar = wreckTemplate;
  g->transform().SetEulerAngles({0, 30, 0});
  Ref<GameObject> alive = g;
  // Three blows of 60 against 100 health: 40 is left after the first, the second kills, and the
  // third must not leave another wreck.
  h->ReduceEnemyHealth(60);
  h->ReduceEnemyHealth(60);
  h->ReduceEnemyHealth(60);
  auto wrecks = w.engine.FindAllNamed("Wreck");
  ASSERT_EQ(wrecks.size(), 2u) << "the template and one wreck, however many blows land";
  // The template carries the same name as its copy, so the wreck is picked out by pointer and not
  // by its place in the list.
  GameObject* wreck = wrecks[0] == wreckTemplate ? wrecks[1] : wrecks[0];
  EXPECT_EQ(wreck->transform().position(), (Vec3{5, 0, 5}));
  EXPECT_NEAR(wreck->transform().eulerAngles().y, 30, 1e-3);
  EXPECT_FALSE(g->GetComponent<MeshRenderer>()->enabled());
  EXPECT_TRUE(g->GetComponent<AudioSource>()->oneShots().empty()) << "no explosion sound";
  EXPECT_TRUE(w.engine.FindAllNamed("Blast").size() == 1u) << "no explosion";
  // A vehicle is gone after one step, unlike the enemy above, which stays for 2.5 s.
  w.engine.Step(1);
  EXPECT_FALSE(alive);
}

}  // namespace
