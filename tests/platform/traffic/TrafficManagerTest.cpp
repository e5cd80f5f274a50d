#include "TrafficFixture.h"

namespace ish::test {
namespace {

class TrafficCityTest : public TrafficTest {
 protected:
  Navigation& nav = engine.AddModule<Navigation>(engine);
  GameObject* player = nullptr;

  void SetUp() override {
    TrafficTest::SetUp();
    nav.settings.cellSize = 0.8f;  // a coarse mesh is plenty for a flat street and bakes fast
    nav.Bake(engine);
    player = engine.CreateObject("Robot");
    player->tag = "Player";
  }
  GameObject* CarTemplate() {
    GameObject* t = engine.CreateObjectIn(engine.assets(), "CityCar");
    CarShape(t);
    t->AddComponent<ObjectPool>();
    return t;
  }
  GameObject* WalkerTemplate() {
    GameObject* t = engine.CreateObjectIn(engine.assets(), "Walker");
    t->AddComponent<NavMeshAgent>();
    t->AddComponent<Pedestrian>();
    t->AddComponent<ObjectPool>();
    return t;
  }
  // Two long lanes either way along x and two footpaths beside them.
  TrafficManager* City(int cars, int people) {
    engine.CreateObject("Pools")->AddComponent<PoolManager>();
    auto* m = engine.CreateObject("Traffic")->AddComponent<TrafficManager>();
    m->carTemplates = {CarTemplate()};
    m->pedestrianTemplates = {WalkerTemplate()};
    m->carCount = cars;
    m->pedestrianCount = people;
    m->lanes = {Lane({{-260, 0, 3}, {260, 0, 3}}), Lane({{260, 0, -3}, {-260, 0, -3}})};
    m->footpaths = {Lane({{-260, 0, 12}, {260, 0, 12}}, true), Lane({{260, 0, -12}, {-260, 0, -12}}, true)};
    m->spawnRadius = 60;
    m->minSpawnDistance = 20;
    m->recycleRadius = 80;
    m->clearance = 7;
    return m;
  }
};

TEST_F(TrafficCityTest, APedestrianScattersFromACarThatComesCloseThenWalksOn) {
  auto* path = Lane({{0, 0, 10}, {40, 0, 10}}, true);
  GameObject* g = engine.CreateObject("Walker");
  g->transform().SetPosition({0, 0, 10});
  g->AddComponent<NavMeshAgent>();
  auto* walker = g->AddComponent<Pedestrian>();
  walker->Begin(path, 1);
  Seconds(3);
  EXPECT_FALSE(walker->scattering());
  float x = g->transform().position().x;
  EXPECT_GT(x, 2.0f);  // walking along its footpath
  GameObject* car = Obstacle({x, 0, 5}, "Car");
  Seconds(0.5);
  EXPECT_TRUE(walker->scattering());
  EXPECT_EQ(walker->threat(), car);
  Seconds(1.5);
  Vec3 away = g->transform().position() - car->transform().position();
  EXPECT_GT(Vec3(away.x, 0, away.z).Magnitude(), walker->scatterRadius);
  car->SetActive(false);
  Seconds(walker->scatterTime + 0.5f);
  EXPECT_FALSE(walker->scattering());
  EXPECT_EQ(g->GetComponent<NavMeshAgent>()->destination().x, 40.0f);
}

// Among many threats a walker runs from the nearest one within reach that is not part of itself;
// as threats go it runs from the next nearest, and from either of two equally near.
TEST_F(TrafficCityTest, AWalkerRunsFromTheNearestThreatThatIsNotItsOwn) {
  GameObject* g = engine.CreateObject("Walker");
  g->transform().SetPosition({0, 0, 10});
  g->AddComponent<NavMeshAgent>();
  auto* walker = g->AddComponent<Pedestrian>();
  walker->runSpeed = 1e-3f;  // it stays where it is measured from
  Seconds(0.1);
  const Vec3 at = g->transform().position();
  auto threat = [&](float dx, float dz, const char* tag) { return Obstacle(at + Vec3{dx, 0, dz}, tag); };
  GameObject* own = threat(0.5f, 0, "Enemy");  // nearest, but its own part
  own->transform().SetParent(&g->transform(), true);
  // Seven more (with the player nine threats, not whole fours), two of them out of reach, in an
  // order that puts the ones looked for in every place of a four.
  GameObject* nearest = threat(3, 2, "Enemy");
  threat(9, 0, "Enemy");
  GameObject* equalA = threat(0, 4, "Car");
  GameObject* mid = threat(0, 5, "Car");
  threat(0, -7.5f, "Car");
  GameObject* equalB = threat(0, -4, "Car");
  GameObject* edge = threat(-6.9f, 0, "Enemy");
  auto look = [&](GameObject* gone) {
    if (gone) gone->SetActive(false);
    walker->Begin(nullptr, 0);  // calm again, and looking round at once
    Seconds(0.25);
    return walker->threat();
  };
  EXPECT_EQ(look(nullptr), nearest);
  GameObject* first = look(nearest);
  ASSERT_TRUE(first == equalA || first == equalB);
  EXPECT_EQ(look(first), first == equalA ? equalB : equalA);
  EXPECT_EQ(look(equalA->activeSelf() ? equalA : equalB), mid);
  EXPECT_EQ(look(mid), edge);
  look(edge);
  EXPECT_FALSE(walker->scattering()) << "nothing left within reach but its own part";
}

// Walkers looking round on one beat each judge the threat from where it stands on that beat:
// moved from one walker to the other between beats, it scares the second, not the first again.
TEST_F(TrafficCityTest, WalkersOnOneBeatSeeAThreatWhereItStandsThen) {
  Pedestrian* walkers[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* g = engine.CreateObject("Walker");
    g->transform().SetPosition({-30.0f + 60 * i, 0, 10});
    g->AddComponent<NavMeshAgent>();
    walkers[i] = g->AddComponent<Pedestrian>();
    walkers[i]->scatterTime = 0.1f;
  }
  GameObject* robot = Obstacle({-30, 0, 14}, "Enemy");
  Seconds(0.5);
  EXPECT_EQ(walkers[0]->threat(), robot);
  EXPECT_FALSE(walkers[1]->scattering());
  robot->transform().SetPosition({30, 0, 14});
  Seconds(0.5);
  EXPECT_FALSE(walkers[0]->scattering());
  EXPECT_EQ(walkers[1]->threat(), robot);
}

TEST_F(TrafficCityTest, TheManagerKeepsItsCountsInTheRingAroundThePlayer) {
  TrafficManager* m = City(8, 6);
  engine.Frame();
  EXPECT_EQ(m->LiveCars(), 8);
  EXPECT_EQ(m->LivePedestrians(), 6);
  for (const auto* list : {&m->cars(), &m->people()})
    for (const auto& r : *list) {
      Vec3 p = r.get()->transform().position();
      float d = Vec3(p.x, 0, p.z).Magnitude();
      EXPECT_GE(d, m->minSpawnDistance);
      EXPECT_LE(d, m->spawnRadius + 0.5f);
    }
  // No two cars were put on top of each other.
  for (size_t i = 0; i < m->cars().size(); ++i)
    for (size_t k = i + 1; k < m->cars().size(); ++k)
      EXPECT_GE((m->cars()[i].get()->transform().position() - m->cars()[k].get()->transform().position()).Magnitude(),
                m->clearance - 0.01f);
  Seconds(5);
  int moving = 0;
  for (const auto& r : m->cars()) moving += r.get()->GetComponent<CityCar>()->currentSpeed() > 1 ? 1 : 0;
  EXPECT_GE(moving, 6);  // a car or two may be queuing behind another
}

TEST_F(TrafficCityTest, FarTrafficGoesBackToThePoolAndIsReusedNearThePlayer) {
  TrafficManager* m = City(6, 4);
  engine.Frame();
  auto* pools = PoolManager::instance.get();
  ASSERT_TRUE(pools);
  auto made = [&] {
    int n = 0;
    for (auto& s : pools->Report()) n += s.pooled;
    return n;
  };
  int before = made();
  EXPECT_EQ(before, 10);
  player->transform().SetPosition({150, 0, 0});  // everything is now beyond recycleRadius
  Seconds(1);
  EXPECT_GE(m->recycled(), 10);
  EXPECT_EQ(m->LiveCars(), 6);
  EXPECT_EQ(m->LivePedestrians(), 4);
  EXPECT_EQ(made(), before);  // the same copies, woken again
  for (const auto& r : m->cars()) EXPECT_LT((r.get()->transform().position() - Vec3{150, 0, 0}).Magnitude(), 61.0f);
}

TEST_F(TrafficCityTest, ACarSwitchedOffElsewhereIsReplaced) {
  TrafficManager* m = City(4, 0);
  engine.Frame();
  GameObject* wreck = m->cars().front().get();
  wreck->SetActive(false);
  EXPECT_EQ(m->LiveCars(), 3);
  Seconds(1);
  EXPECT_EQ(m->LiveCars(), 4);
}

}  // namespace
}  // namespace ish::test
