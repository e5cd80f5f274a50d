/*
 * Checks what pickups, trigger volumes and a spawn point do when the player reaches them or they
 * are shown. The tests call the trigger handlers directly with the robot's or the car's collider,
 * then look at the wallet, the health or which objects are active. Pickups that come back are
 * followed by moving game time to either side of the moment they are due. The game state sits in
 * one GameManager behind a static pointer, which World sets and clears, so two worlds must not be
 * alive at once.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerWallet.h"
#include "game/player/OnRangePlayer.h"
#include "game/player/OnenablePlayerposition.h"
#include "game/player/PlayerHealthPickup.h"
#include "game/player/PlayerTriggerSOund.h"
#include "game/player/Playertrigger.h"
#include "game/player/ScreenPoint.h"

using namespace ish;

namespace {

struct World {
  Engine engine{EngineConfig{.echoLog = false}};
  // Has to stay below `engine`, since members are initialised in the order they are declared and
  // this one calls it.
  Prefs& prefs = engine.AddModule<Prefs>(std::filesystem::path{});
  GameManager* gm = nullptr;
  PlayerWallet* wallet = nullptr;
  Collider* robot = nullptr;
  Collider* car = nullptr;

  // The active state is set before the caller adds components, so passing false lets a test fill
  // in fields before anything is enabled.
  GameObject* Obj(const std::string& n, GameObject* parent = nullptr, bool active = true) {
    GameObject* g = engine.CreateObject(n, parent);
    g->SetActive(active);
    return g;
  }
  World() {
    engine.SetSceneLoader([](const std::string&, Scene&) { return std::string{}; });
    engine.LoadSceneNow("GamePlay");
    gm = Obj("GameManager", nullptr, false)->AddComponent<GameManager>();
    GameManager::instance = gm;
    gm->healthbar = Obj("HealthBar")->AddComponent<Image>();
    // 40 leaves room for the 20 points that the health test expects to be added.
    gm->playerHealth = 40;
    gm->temphealth = 100;
    wallet = Obj("Wallet")->AddComponent<PlayerWallet>();
    GameObject* r = Obj("TrainRobot");
    // Robot and car both carry the Player tag, so the tag alone cannot tell them apart. The tests
    // for things that answer only the robot depend on this.
    r->tag = "Player";
    robot = r->AddComponent<BoxCollider>();
    GameObject* c = Obj("Car");
    c->tag = "Player";
    car = c->AddComponent<BoxCollider>();
  }
  // Runs before the members are destroyed, so the static pointer is cleared while the manager it
  // points to still exists.
  ~World() { GameManager::instance = nullptr; }
};

TEST(PlayerHealthPickup, CoinsPayFiftyAndComeBackAfterTenSecondsAgainAndAgain) {
  World w;
  GameObject* coin = w.Obj("Coin");
  auto* p = coin->AddComponent<PlayerHealthPickup>();
  // This choice makes the pickup pay coins. The health test leaves the field at its default.
  p->robotpower = power::atm;
  int start = w.wallet->GetTotalGolds();

  p->OnTriggerEnter(*w.car);
  EXPECT_EQ(w.wallet->GetTotalGolds(), start) << "only the robot collects";
  EXPECT_TRUE(coin->activeSelf());

  // The second round shows that a coin which has come back can be collected again and starts a new
  // wait. It ends at `start` + 100.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    p->OnTriggerEnter(*w.robot);
    p->OnTriggerEnter(*w.robot);  // a second shape of the robot in the same step
    EXPECT_EQ(w.wallet->GetTotalGolds(), start + 50 * round);
    EXPECT_FALSE(coin->activeSelf());
    // 9.9 s and then 10.1 s in total enclose the ten second wait without relying on the exact
    // frame in which it ends.
    w.engine.AdvanceGameSeconds(9.9);
    EXPECT_FALSE(coin->activeSelf());
    w.engine.AdvanceGameSeconds(0.2);
    EXPECT_TRUE(coin->activeSelf());
  }
}

TEST(PlayerHealthPickup, HealthHealsTheRobotOnlyAndIsBackAfterFiveSeconds) {
  World w;
  GameObject* kit = w.Obj("HealthKit");
  auto* p = kit->AddComponent<PlayerHealthPickup>();
  p->OnTriggerEnter(*w.car);
  EXPECT_FLOAT_EQ(w.gm->playerHealth, 40);
  p->OnTriggerEnter(*w.robot);
  // 40 + 20 = 60. The car's touch just before added nothing and left the kit in place for the
  // robot.
  EXPECT_FLOAT_EQ(w.gm->playerHealth, 60);
  EXPECT_FALSE(kit->activeSelf());
  w.engine.AdvanceGameSeconds(5.05);
  EXPECT_TRUE(kit->activeSelf());
}

TEST(PlayerTriggers, MarkersAndSoundsFollowWhoIsInside) {
  World w;
  // Inactive until its child and component exist, so that enabling it is what hides the glow.
  GameObject* range = w.Obj("Range", nullptr, false);
  GameObject* glow = w.Obj("Glow", range);
  auto* r = range->AddComponent<OnRangePlayer>();
  range->SetActive(true);
  EXPECT_FALSE(glow->activeSelf()) << "hidden when enabled";
  r->OnTriggerEnter(*w.car);
  EXPECT_FALSE(glow->activeSelf()) << "the range marker answers the robot only";
  r->OnTriggerEnter(*w.robot);
  EXPECT_TRUE(glow->activeSelf());
  r->OnTriggerExit(*w.robot);
  EXPECT_FALSE(glow->activeSelf());

  GameObject* portion = w.Obj("Portion", nullptr, false);
  auto* t = w.Obj("Door")->AddComponent<Playertrigger>();
  t->showPortion = portion;
  t->OnTriggerEnter(*w.car);  // any player form
  EXPECT_TRUE(portion->activeSelf());
  t->OnTriggerExit(*w.car);
  EXPECT_FALSE(portion->activeSelf());

  GameObject* lair = w.Obj("Lair");
  auto* roar = lair->AddComponent<AudioSource>();
  roar->SetEnabled(false);
  auto* d = lair->AddComponent<Playertrigger>();
  d->dragon = true;
  d->dragonsound = roar;
  // The dragon's trigger gets a portion as well, so the check that it stays hidden shows that the
  // `dragon` flag decides and not a missing object.
  d->showPortion = portion;
  d->OnTriggerEnter(*w.robot);
  EXPECT_TRUE(roar->enabled());
  EXPECT_FALSE(portion->activeSelf()) << "the dragon's trigger only switches its sound";
  d->OnTriggerExit(*w.robot);
  EXPECT_FALSE(roar->enabled());

  GameObject* hum = w.Obj("Hum");
  auto* hs = hum->AddComponent<AudioSource>();
  auto* s = hum->AddComponent<PlayerTriggerSOund>();
  GameObject* stranger = w.Obj("Enemy");
  // The exit is tried first because the sound starts enabled, so a wrong reaction to the stranger
  // would show as a change.
  s->OnTriggerExit(*stranger->AddComponent<BoxCollider>());
  EXPECT_TRUE(hs->enabled()) << "not a player form";
  s->OnTriggerExit(*w.robot);
  EXPECT_FALSE(hs->enabled());
  s->OnTriggerEnter(*w.car);
  EXPECT_TRUE(hs->enabled());
}

TEST(OnenablePlayerposition, PutsTheActiveFormAtThePointEachTimeItIsShown) {
  World w;
  GameObject* form = w.Obj("Form");
  w.gm->activePlayer = form;
  GameObject* point = w.Obj("Point");
  point->transform().SetPosition({4, 1, -9});
  point->transform().SetEulerAngles({0, 120, 0});
  GameObject* spawn = w.Obj("Spawn", nullptr, false);
  spawn->AddComponent<OnenablePlayerposition>()->playerposition = point;
  spawn->SetActive(true);
  EXPECT_EQ(form->transform().position(), (Vec3{4, 1, -9}));
  EXPECT_NEAR(form->transform().eulerAngles().y, 120, 1e-3);
  // Moved away again, so that the second showing has to place the form anew for the last check to
  // pass.
  form->transform().SetPosition({});
  spawn->SetActive(false);
  spawn->SetActive(true);
  EXPECT_EQ(form->transform().position(), (Vec3{4, 1, -9}));
}

// Half of the odd size is cut to a whole pixel before the offset is added: 1081 / 2 = 540, + 3 =
// 543, and 721 / 2 = 360, - 2 = 358. No engine is needed, as the size is passed in.
TEST(ScreenPoint, AimsAtTheIntegerMiddleOfTheScreenPlusTheOffset) {
  ScreenPoint sp;
  sp.offset = {3, -2};
  EXPECT_EQ(sp.AimPixel(1081, 721), (Vec2{543, 358}));
  EXPECT_EQ(sp.AimPixel(1920, 1080), (Vec2{963, 538}));
}

}  // namespace
