// Destructible traffic and laser gates of the shipped city (classic level 1): what each kind
// of traffic pays, how pooled traffic comes back, and who the lasers kill.
#include "game/enemies/EnemyFireGroundedRobot.h"
#include "platform/traffic/TrafficManager.h"
#include "platform/weapons/Damage.h"
#include "platform/weapons/DamageReceiver.h"
#include "ShippedScene.h"

using namespace ish;
using namespace ish::test;

namespace {

// gtest builds a new fixture, and with it a new host, for each test, so cars wrecked and coins
// earned in one test do not reach the next.
class CityTraffic : public ShippedScene {
 protected:
  void SetUp() override {
    Play(0, 0);
    Ok("call /GameManager GameManager HideInfoPanel");
    Advance(2.5);
  }
  // Filters by activeInHierarchy, so an object whose parent is switched off is left out even when
  // its own flag is on. That keeps switched-off cars and wrecks out of the counts.
  std::vector<GameObject*> Active(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* g : engine().FindAllNamed(name))
      if (g->activeInHierarchy()) out.push_back(g);
    return out;
  }
  int Coins() { return Ok("pref totalGolds")["value"].get<int>(); }
  void Put(GameObject* g, Vec3 at) {
    Ok("place " + g->Path() + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
  }
};

TEST_F(CityTraffic, EachKindOfTrafficPaysItsOwnAmountOnceAndPooledCarsGoBackToThePool) {
  struct Case {
    const char* kind;
    bool weaponHit;  // the weapon system's record rather than a punch's integer
    int pays;
    bool pooled;
  };
  for (Case c : {Case{"TrafficCar", false, 50, false}, Case{"TrafficCar", true, 50, false},
                 Case{"TrafficTaxi", false, 0, true}, Case{"TrafficTaxi", true, 0, true},
                 Case{"TrafficVan", true, 100, true}}) {
    SCOPED_TRACE(std::string(c.kind) + (c.weaponHit ? " by weapon" : " by hand"));
    std::vector<GameObject*> live = Active(c.kind);
    ASSERT_FALSE(live.empty());
    GameObject* car = live.front();
    // Coins and wrecks are compared as differences because the cases share one city: by the time
    // the van is shot, the two TrafficCar cases have already paid 50 + 50.
    int coins = Coins();
    int wrecks = static_cast<int>(Active("TrafficCarWreck").size());
    auto* hp = car->GetComponent<DamageReceiver>();
    int full = hp->HP;
    for (int hit = 0; hit < 2; ++hit) {  // the second lands in the same frame, on a dead car
      if (c.weaponHit) SendDamage(*car, DamageRecord{full, player()});
      else Ok("call " + car->Path() + " DamageManager ApplyDamage " + std::to_string(full));
    }
    // Two hits, one payment: a TrafficCar must show 50 here and not 100, and the wreck count must
    // rise by 1 and not 2.
    EXPECT_EQ(Coins() - coins, c.pays);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(static_cast<int>(Active("TrafficCarWreck").size()) - wrecks, 1);
    EXPECT_EQ(car->parent() && car->parent()->name == "PoolManager", c.pooled);
    Ok("step 1");
  }
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(CityTraffic, AnEmptiedTaxiBayGetsAWholeTaxiBackAfterTwentySeconds) {
  GameObject* bay = engine().Find("/Traffic/Taxis/Bay0");
  ASSERT_NE(bay, nullptr);
  // Looks the taxi up by place, within 1 unit of the bay, and not by pointer, so the check does
  // not depend on which taxi object fills the bay again.
  auto taxiAtBay = [&]() -> GameObject* {
    for (GameObject* t : Active("TrafficTaxi"))
      if (Distance(t->transform().position(), bay->transform().position()) < 1) return t;
    return nullptr;
  };
  GameObject* taxi = taxiAtBay();
  ASSERT_NE(taxi, nullptr);
  Ok("call " + taxi->Path() + " DamageManager ApplyDamage 100");
  // 19 s and then 2 s more bracket the twenty-second wait: still empty at 19, filled by 21.
  Advance(19);
  EXPECT_EQ(taxiAtBay(), nullptr);
  Advance(2);
  GameObject* back = taxiAtBay();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetComponent<DamageReceiver>()->HP, 100) << "comes back whole";
}

TEST_F(CityTraffic, LasersKillRobotsThatHuntThePlayerAndTrafficButSpareUnawareRobots) {
  GameObject* gate = engine().Find("/Lasers/LaserEast");
  ASSERT_NE(gate, nullptr);
  Vec3 in = gate->transform().position() + Vec3{0, 0, 2};
  std::vector<GameObject*> robots = LiveRobots();
  ASSERT_GE(robots.size(), 2u);
  GameObject* unaware = robots[0];
  GameObject* hunter = robots[1];
  // At 19 units the hunter notices the player while the other robot does not. The two asserts
  // below guard that setup, since the rest of the test means nothing without it.
  StandNear(hunter, 19);
  Ok("step 3");
  ASSERT_TRUE(hunter->GetComponent<EnemyRobotShooter>()->isTarget);
  ASSERT_FALSE(unaware->GetComponent<EnemyRobotShooter>()->isTarget);
  int coins = Coins();

  Put(unaware, in);
  Ok("step 3");
  EXPECT_GT(unaware->GetComponent<EnemyFireGroundedRobot>()->enemyHealth, 0);
  // Leaves the beams before the hunter enters, so the unaware robot has no part in the coins
  // counted next.
  Put(unaware, {0, 0, 100});
  Ok("step 3");

  Put(hunter, in);
  Ok("step 3");
  EXPECT_EQ(Coins() - coins, 500) << "the hunter died in the beams";
  std::vector<GameObject*> cars = Active("TrafficCar");
  ASSERT_FALSE(cars.empty());
  Put(cars.front(), in);
  Ok("step 3");
  EXPECT_FALSE(cars.front()->activeSelf());
  // Still measured from the first reading: 500 for the hunter plus 50 for the car.
  EXPECT_EQ(Coins() - coins, 550);
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

}  // namespace

namespace {

TEST_F(CityTraffic, CityVansDriveTheCityPayAHundredWhenShotAndAreReplaced) {
  GameObject* van = nullptr;
  // Waits for traffic to appear: at most 20 rounds of half a second, 10 s of game time, ending as
  // soon as a van is active.
  for (int s = 0; s < 20 && !van; ++s) {
    std::vector<GameObject*> vans = Active("CityVan");
    if (!vans.empty()) van = vans.front();
    else Advance(0.5);
  }
  ASSERT_NE(van, nullptr) << "the city's traffic includes vans";
  Vec3 was = van->transform().position();
  Advance(2);
  EXPECT_GT(Distance(van->transform().position(), was), 3) << "it drives";
  int coins = Coins();
  SendDamage(*van, DamageRecord{150, player()});
  EXPECT_EQ(Coins() - coins, 100);
  EXPECT_FALSE(van->activeSelf());
  Advance(2);
  EXPECT_EQ(Errors(), 0) << ErrorText();
  auto* traffic = engine().Find("/CityTraffic")->GetComponent<TrafficManager>();
  EXPECT_EQ(traffic->LiveCars(), traffic->carCount) << "the traffic tops up again";
}

}  // namespace
