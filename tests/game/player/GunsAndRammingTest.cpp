// Twin guns on the held fire button, ramming damage of the road vehicles, and the nitro.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/DamageManager.h"
#include "game/enemies/EnemyFireGroundedRobot.h"
#include "game/enemies/EnemyRobotShooter.h"
#include "game/enemies/MagnitudeCollission.h"
#include "game/gameplay/GameManager.h"
#include "game/player/RobotGuns.h"
#include "game/player/TankBattleFunctions.h"
#include "game/player/noscontroller.h"
#include "platform/controls/HoldButton.h"
#include "platform/controls/TouchInput.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/weapons/Weapon.h"
#include "platform/weapons/WeaponLauncher.h"

namespace ish::test {

// A gun that writes its name down when it shoots, so the order of a frame's shots shows.
class NamedGun : public Weapon {
 public:
  // Every NamedGun in the process appends to this one list, so it has to be emptied between worlds
  // or a test would still see the shots of the one before.
  static inline std::vector<std::string> shots;
  static void Bind(TypeBuilder<NamedGun>& b) { b.Base<Weapon>(); }

 protected:
  void Shoot(Vec3, Vec3, GameObject*, bool) override { shots.push_back(gameObject()->name); }
};
ISH_COMPONENT(NamedGun)

}  // namespace ish::test

using namespace ish;
using namespace ish::test;

namespace {

// A small running game for one test. The scene loader adds no objects, so a test works with what
// it builds itself.
struct World {
  Engine engine{EngineConfig{.echoLog = false}};
  World() {
    engine.SetSceneLoader([](const std::string&, Scene&) { return std::string{}; });
    engine.LoadSceneNow("GamePlay");
    InputOf(engine);
    NamedGun::shots.clear();
  }
  GameObject* Obj(const std::string& n, GameObject* parent = nullptr) { return engine.CreateObject(n, parent); }
  // Builds a gun and its launcher on one object. The name given here is what the gun writes into
  // `shots`, so it has to differ between launchers for the order to show.
  WeaponLauncher* Launcher(const std::string& name) {
    GameObject* g = Obj(name);
    auto* gun = g->AddComponent<NamedGun>();
    gun->rate = 1000;  // every frame
    auto* l = g->AddComponent<WeaponLauncher>();
    l->weapons.emplace_back(gun);
    return l;
  }
};

// Runs the same script against both forms. Each is wired to three launchers and watched through
// the recorded names, so the test sees real shots and not just calls to a launcher.
TEST(TwinGuns, HeldFireShootsAThenBEachFrameAndTheRocketAlone) {
  struct Case {
    const char* name;
    // The two components name their launchers and their rocket method differently, so each case
    // brings its own wiring and its own way to fire. Lambdas without captures convert to these
    // plain pointers.
    void (*fit)(World&, GameObject*);
    void (*rocket)(GameObject*);
  };
  const Case cases[] = {
      {"robot",
       [](World& w, GameObject* g) {
         auto* c = g->AddComponent<RobotGuns>();
         c->MachineGunALauncher = w.Launcher("A");
         c->MachineGunBLauncher = w.Launcher("B");
         c->RocketLauncher = w.Launcher("Rocket");
       },
       [](GameObject* g) { g->GetComponent<RobotGuns>()->FireRocketLauncher(); }},
      {"tank",
       [](World& w, GameObject* g) {
         auto* c = g->AddComponent<TankBattleFunctions>();
         c->GunALauncher = w.Launcher("A");
         c->GunBLauncher = w.Launcher("B");
         c->RocketLauncher = w.Launcher("Rocket");
       },
       [](GameObject* g) { g->GetComponent<TankBattleFunctions>()->TankRocketLauncher(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case empties the shot list and keeps the robot's launchers from
    // answering the same button while the tank is tested.
    World w;
    GameObject* form = w.Obj("Form");
    c.fit(w, form);
    w.engine.Step(3);
    EXPECT_TRUE(NamedGun::shots.empty()) << "nothing fires unheld";
    InputOf(w.engine).SetButton("FireMachineGuns", true);
    w.engine.Step(1);
    EXPECT_EQ(NamedGun::shots, (std::vector<std::string>{"A", "B"}));
    // The second held frame adds another A and B to the first pair, 2 + 2 = 4, so the button acts
    // for as long as it is down and not just on the press.
    w.engine.Step(1);
    EXPECT_EQ(NamedGun::shots.size(), 4u);
    // The button is let go before the list is emptied. Were it still held, the next frame would
    // add A and B beside the rocket.
    InputOf(w.engine).SetButton("FireMachineGuns", false);
    NamedGun::shots.clear();
    c.rocket(form);
    // The list is read after a full frame, so the test passes whether the launcher shoots inside
    // the call or on its next update.
    w.engine.Step(1);
    EXPECT_EQ(NamedGun::shots, (std::vector<std::string>{"Rocket"}));
  }
}

// A road vehicle with its ramming component and the things it can run into.
struct RamWorld : World {
  MagnitudeCollission* ram = nullptr;
  RamWorld() { ram = Obj("Car")->AddComponent<MagnitudeCollission>(); }
  // `noticed` becomes the shooter's `isTarget`, and the health component is linked to that shooter
  // through `eRS`. With 1000 health the robot outlasts several hits of 150.
  GameObject* Robot(bool noticed) {
    GameObject* r = Obj("EnemyRobot");
    r->tag = "Enemy";
    auto* shooter = r->AddComponent<EnemyRobotShooter>();
    shooter->isTarget = noticed;
    auto* health = r->AddComponent<EnemyFireGroundedRobot>();
    health->eRS = shooter;
    health->enemyHealth = 1000;
    return r;
  }
  // Calls the handler directly, so no colliders or simulated crash are needed. The velocity lies
  // along one axis, which makes its length equal to `speed`.
  void Hit(GameObject* other, float speed) {
    Collision c;
    c.gameObject = other;
    c.relativeVelocity = {0, 0, speed};
    ram->OnCollisionEnter(c);
  }
};

// The limit itself does no harm: 0.5 leaves 1000, while 0.51 leaves 850. A speed of 3 also leaves
// 850, so the damage is a fixed amount and does not grow with speed.
TEST(MagnitudeCollission, OnlyHitsAboveHalfAMetreASecondHurtANoticingRobot) {
  struct Case {
    float speed;
    bool noticed;
    float left;
  };
  for (const Case& c : {Case{0.5f, true, 1000}, Case{0.51f, true, 850}, Case{3, false, 1000}, Case{3, true, 850}}) {
    SCOPED_TRACE(testing::Message() << c.speed << (c.noticed ? " noticed" : " unnoticed"));
    RamWorld w;
    GameObject* robot = w.Robot(c.noticed);
    w.Hit(robot, c.speed);
    EXPECT_FLOAT_EQ(robot->GetComponent<EnemyFireGroundedRobot>()->enemyHealth, c.left);
  }
  RamWorld w;
  GameObject* robot = w.Robot(true);
  // Three hits with no exit between them each count: 1000 - 3 * 150 = 550.
  for (int i = 0; i < 3; ++i) w.Hit(robot, 2);
  EXPECT_FLOAT_EQ(robot->GetComponent<EnemyFireGroundedRobot>()->enemyHealth, 550) << "each hard hit takes 150";
}

TEST(MagnitudeCollission, TrafficTakesAHundredAndCityCarsAreHeldWhileTouched) {
  RamWorld w;
  GameObject* traffic = w.Obj("Taxi");
  traffic->tag = "TrafficCar";
  auto* receiver = traffic->AddComponent<DamageManager>();
  receiver->HP = 500;
  // Traffic has the same limit as the robots, so exactly 0.5 takes nothing from the 500.
  w.Hit(traffic, 0.5f);
  EXPECT_EQ(receiver->HP, 500);
  w.Hit(traffic, 4);
  EXPECT_EQ(receiver->HP, 400);

  GameObject* car = w.Obj("CityCar");
  car->tag = "Car";
  auto* body = car->AddComponent<Rigidbody>();
  w.Hit(car, 0.1f);  // held however gently it is touched
  EXPECT_TRUE(body->isKinematic);
  // Leaving needs only the other object, so no speed is set. The exit has to undo the hold, or a
  // car touched once would stay kinematic.
  Collision end;
  end.gameObject = car;
  w.ram->OnCollisionExit(end);
  EXPECT_FALSE(body->isKinematic);
}

TEST(MagnitudeCollission, TheTruckHidesItsButtonsWhileInUse) {
  World w;
  GameObject* button = w.Obj("Fire");
  GameObject* truck = w.Obj("Truck");
  // Switched off while it is being set up, so that the enabling below finds `truck` and the button
  // list already filled in.
  truck->SetActive(false);
  auto* ram = truck->AddComponent<MagnitudeCollission>();
  ram->truck = true;
  ram->btn.emplace_back(button);
  truck->SetActive(true);
  EXPECT_FALSE(button->activeSelf());
  truck->SetActive(false);
  EXPECT_TRUE(button->activeSelf());
}

TEST(noscontroller, HeldItBoostsLetGoItRestoresFiftyToSeventy) {
  World w;
  auto* gm = w.Obj("GameManager")->AddComponent<GameManager>();
  // The manager is reached through a static pointer, which this test has to set and clear itself
  // because its World does not.
  GameManager::instance = gm;
  GameObject* car = w.Obj("Car");
  auto* ram = car->AddComponent<MagnitudeCollission>();
  ram->nosParticle = w.Obj("Flames", car);
  ram->nosParticle->SetActive(false);
  // The nitro is handed the camera, the pedal and the wind, but not the car. The car is known here
  // only as the manager's active player.
  gm->activePlayer = car;
  GameObject* cam = w.Obj("VehicleCamera");
  auto* carCam = cam->AddComponent<CarCamera>();
  // 40 to 55 matches neither the boosted nor the released range, so the checks below show that
  // letting go sets 50 to 70 and does not bring back what the camera had before.
  carCam->SetFieldOfViewRange(40, 55);
  GameObject* gas = w.Obj("Gas");
  auto* pedal = gas->AddComponent<HoldButton>();
  GameObject* wind = w.Obj("Wind");
  wind->SetActive(false);
  auto* nos = w.Obj("Nitro")->AddComponent<noscontroller>();
  nos->_vehicleCam = cam;
  nos->_gas = gas;
  nos->_windeffect = wind;

  nos->mouseDown();
  EXPECT_FLOAT_EQ(carCam->minimumFieldOfView, 70);
  EXPECT_FLOAT_EQ(carCam->maximumFieldOfView, 90);
  EXPECT_TRUE(pedal->pressed());
  EXPECT_TRUE(wind->activeSelf());
  EXPECT_TRUE(ram->nosParticle->activeSelf());
  nos->mouseUp();
  EXPECT_FLOAT_EQ(carCam->minimumFieldOfView, 50);
  EXPECT_FLOAT_EQ(carCam->maximumFieldOfView, 70);
  EXPECT_FALSE(pedal->pressed());
  EXPECT_FALSE(wind->activeSelf());
  EXPECT_FALSE(ram->nosParticle->activeSelf());
  std::vector<std::string> said;
  for (const auto& l : w.engine.log().Lines()) said.push_back(l.text);
  EXPECT_NE(std::find(said.begin(), said.end(), "MouseDown"), said.end());
  EXPECT_NE(std::find(said.begin(), said.end(), "MouseUp"), said.end());
  // Cleared while the world still exists, as the pointer would otherwise outlive the manager. The
  // test uses only EXPECT checks, which carry on after a failure, so this line is still reached.
  GameManager::instance = nullptr;
}

}  // namespace
