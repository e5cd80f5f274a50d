#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/nav/NavBakeFile.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace ish {
namespace {

// The shared test world: a 60 m ground, Block1 (4 x 3 x 4) at the origin, a ramp up to a
// platform 2 m high around (15, 2, -15).
class TestWorldNav : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.AddModule<PhysicsWorld>(engine);
    nav = &engine.AddModule<Navigation>(engine);
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("TestWorld"), "");
    ASSERT_TRUE(nav->hasMesh());
  }
  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store{std::filesystem::path(ISH_SOURCE_DIR) / "data"};
  Navigation* nav = nullptr;
};

bool InsideBlock1(Vec3 p) { return std::fabs(p.x) < 2 && std::fabs(p.z) < 2; }

TEST_F(TestWorldNav, PathsStartFirstGoAroundBlocksAndFailWithoutARoute) {
  auto path = nav->CalculatePath({-8, 0, 0}, {8, 0, 0});
  ASSERT_GE(path.size(), 3u);  // a straight line would cross the block
  EXPECT_NEAR(Distance(path.front(), {-8, 0, 0}), 0, 0.3f);
  EXPECT_NEAR(Distance(path.back(), {8, 0, 0}), 0, 0.3f);
  for (size_t i = 0; i + 1 < path.size(); ++i)
    for (float t = 0; t <= 1; t += 0.05f) EXPECT_FALSE(InsideBlock1(Lerp(path[i], path[i + 1], t)));

  // Up the ramp to the platform; onto the top of Block1 there is no way.
  auto up = nav->CalculatePath({15, 0, 0}, {15, 2, -15});
  ASSERT_FALSE(up.empty());
  EXPECT_NEAR(up.back().y, 2, 0.05f);  // on the platform's surface, not floating above it
  EXPECT_TRUE(nav->CalculatePath({-8, 0, 0}, {0, 3, 0}).empty());
  Vec3 onTop;
  EXPECT_TRUE(nav->SamplePosition({0, 3.5f, 0}, onTop, 1));  // the top is mesh, only unreachable
  EXPECT_TRUE(nav->CalculatePath({-8, 0, 0}, {200, 0, 0}).empty());  // off the mesh
  Vec3 hit;
  EXPECT_FALSE(nav->SamplePosition({200, 0, 0}, hit, 5));

  // The form that fills a kept vector answers the same, and leaves nothing of an older path
  // behind when there is no route.
  std::vector<Vec3> kept{{99, 99, 99}};
  EXPECT_TRUE(nav->CalculatePath({-8, 0, 0}, {8, 0, 0}, kept));
  EXPECT_EQ(kept, path);
  EXPECT_FALSE(nav->CalculatePath({-8, 0, 0}, {0, 3, 0}, kept));
  EXPECT_TRUE(kept.empty());
  EXPECT_TRUE(nav->CalculatePartialPath({15, 0, 0}, {15, 2, -15}, kept));
  EXPECT_EQ(kept, nav->CalculatePartialPath({15, 0, 0}, {15, 2, -15}));
}

TEST_F(TestWorldNav, AgentWalksAroundTheBlockAndStopsAtItsDestination) {
  GameObject* go = engine.CreateObject("Agent");
  go->transform().SetPosition({-8, 0, 0});
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->speed = 4;
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 16);
  float topSpeed = 0;
  for (int frame = 0; frame < 600 && agent->hasPath(); ++frame) {
    engine.Step(1);
    EXPECT_FALSE(InsideBlock1(go->transform().position())) << "frame " << frame;
    topSpeed = std::max(topSpeed, agent->velocity().Magnitude());
  }
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(Distance(go->transform().position(), {8, 0, 0}), 0, 0.2f);
  EXPECT_NEAR(topSpeed, 4, 0.05f);
  EXPECT_EQ(agent->velocity(), Vec3{});
  EXPECT_EQ(agent->remainingDistance(), 0);
  Vec3 rest = go->transform().position();
  engine.Step(30);
  EXPECT_EQ(go->transform().position(), rest);

  // Stopped, it holds its path and slows to a halt; switched off it is off the mesh.
  ASSERT_TRUE(agent->SetDestination({-8, 0, 8}));
  engine.Step(60);
  agent->isStopped = true;
  engine.Step(60);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->velocity(), Vec3{});
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({0, 0, 8}));
}

// Braking begins where the distance left along the path (corners and all) first allows it,
// whether the path is the first one, ends short of its goal, or is replaced on the way.
TEST_F(TestWorldNav, AgentBrakesInTimeToArriveAtTheEndOfWhicheverPathItWalks) {
  const float accel = 2, top = 4;
  for (float stop : {0.0f, 1.5f}) {
    for (bool retarget : {false, true}) {
      SCOPED_TRACE(testing::Message() << "stopping " << stop << (retarget ? ", sent elsewhere" : ""));
      GameObject* go = engine.CreateObject("Agent");
      go->transform().SetPosition({-20, 0, 0});
      auto* agent = go->AddComponent<NavMeshAgent>();
      agent->speed = top;
      agent->acceleration = accel;
      agent->stoppingDistance = stop;
      ASSERT_TRUE(agent->SetDestination({20, 0, 0}));
      ASSERT_GE(agent->pathCorners().size(), 2u);  // round the block
      Vec3 goal = agent->destination();
      float fastest = 0;
      int frame = 0;
      for (; frame < 900 && agent->hasPath(); ++frame) {
        if (retarget && frame == 150) {  // cruising: sent to a point a little ahead
          ASSERT_EQ(agent->velocity().Magnitude(), top);
          Vec3 at = go->transform().position();
          ASSERT_TRUE(agent->SetDestination(at + agent->velocity().Normalized() * (stop + 2.5f)));
          goal = agent->destination();
        }
        engine.Step(1);
        const float v = agent->velocity().Magnitude(), left = agent->remainingDistance() - stop;
        if (!agent->hasPath()) break;
        // At full speed until the braking distance, and well under it for the last metre.
        if (fastest == top && left > top * top / (2 * accel) + 1) EXPECT_EQ(v, top) << "frame " << frame;
        if (left < 1) EXPECT_LT(v, 0.8f * top) << "frame " << frame;
        fastest = std::max(fastest, v);
      }
      EXPECT_FALSE(agent->hasPath());
      EXPECT_EQ(fastest, top);
      EXPECT_NEAR(Distance(go->transform().position(), goal), stop, 0.25f);
      engine.Destroy(go);
    }
  }
}

// An agent at rest with no path coasts by nothing; its place must still read as the coast's
// write leaves it: a -0 of a root made +0, and an agent under a parent placed again from its
// world position.
TEST_F(TestWorldNav, AgentAtRestKeepsThePlaceTheCoastWouldWrite) {
  auto bits = [](Vec3 v) {
    uint32_t b[3];
    std::memcpy(b, &v, sizeof b);
    return std::vector<uint32_t>(b, b + 3);
  };
  GameObject* parent = engine.CreateObject("Turned");
  parent->transform().localPosition = {1.1f, 0, 2.3f};
  parent->transform().SetLocalEulerAngles({0, 33, 0});
  GameObject* root = engine.CreateObject("Root");
  GameObject* child = engine.CreateObject("Child", parent);
  GameObject* twin = engine.CreateObject("Twin", parent);
  root->transform().SetPosition({-8, 0, 8});
  child->transform().SetPosition({8, 0, 8});
  auto* a = root->AddComponent<NavMeshAgent>();
  auto* b = child->AddComponent<NavMeshAgent>();
  ASSERT_TRUE(a->isOnNavMesh() && b->isOnNavMesh());
  engine.Step(2);
  root->transform().localPosition.y = -0.0f;
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const Vec3 was = root->transform().localPosition;
    twin->transform().SetPosition(child->transform().position());
    engine.Step(1);
    EXPECT_EQ(bits(root->transform().localPosition), bits({was.x, 0, was.z}));
    EXPECT_EQ(bits(child->transform().localPosition), bits(twin->transform().localPosition));
    EXPECT_EQ(bits(a->velocity()), bits({}));
  }
}

TEST(Navigation, ObstacleClosesTheGapUntilSwitchedOff) {
  Engine engine{EngineConfig{.echoLog = false}};
  engine.AddModule<PhysicsWorld>(engine);
  auto& nav = engine.AddModule<Navigation>(engine);
  GameObject* ground = engine.CreateObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {20, 1, 6};
  // A wall across the whole strip.
  GameObject* wall = engine.CreateObject("Wall");
  auto* obstacle = wall->AddComponent<NavMeshObstacle>();
  obstacle->size = {1, 2, 8};
  EXPECT_TRUE(nav.CalculatePath({-6, 0, 0}, {6, 0, 0}).empty());
  EXPECT_FALSE(nav.CalculatePartialPath({-6, 0, 0}, {6, 0, 0}).empty());  // as close as it gets
  obstacle->SetEnabled(false);
  EXPECT_EQ(nav.CalculatePath({-6, 0, 0}, {6, 0, 0}).size(), 2u);
  obstacle->SetEnabled(true);
  wall->transform().SetPosition({0, 0, 20});  // moved away: the strip is open again
  EXPECT_EQ(nav.CalculatePath({-6, 0, 0}, {6, 0, 0}).size(), 2u);
  int bakes = nav.bakeCount();
  wall->transform().SetPosition({0, 0, 0});
  nav.CalculatePath({-6, 0, 0}, {6, 0, 0});
  EXPECT_EQ(nav.bakeCount(), bakes);  // this layout was baked before: taken from the cache
}

// An agent that finds no mesh (its scene's ground not baked yet) is placed once one is baked.
TEST(Navigation, AgentOffTheMeshIsPlacedOnceAMeshIsBaked) {
  Engine engine{EngineConfig{.echoLog = false}};
  engine.AddModule<PhysicsWorld>(engine);
  auto& nav = engine.AddModule<Navigation>(engine);
  GameObject* walker = engine.CreateObject("Walker");
  walker->transform().SetPosition({1, 0.5f, 1});
  auto* agent = walker->AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({3, 0, 3}));
  GameObject* ground = engine.CreateObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  auto* floor = ground->AddComponent<BoxCollider>();
  floor->size = {10, 1, 10};
  floor->ShapeChanged();
  nav.Bake(engine);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(walker->transform().position().y, 0, 0.05f);  // put down on the floor
  EXPECT_TRUE(agent->SetDestination({3, 0, 3}));
}

// A bake is kept on disk by what it was baked from: the next cold start loads it instead of
// baking, and a damaged or foreign file is never trusted.
TEST(NavigationBakeCache, KeptOnDiskUsedColdAndRebuiltWhenDamaged) {
  namespace fs = std::filesystem;
  // Of this process alone: other checkouts run the same test at the same time.
  fs::path dir = fs::path(::testing::TempDir()) / ("ish_navcache_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  DataStore store{fs::path(ISH_SOURCE_DIR) / "data"};
  struct Run {
    int bakes;
    size_t warnings;
    bool path;
  };
  auto coldStart = [&] {
    Navigation::ForgetProcessBakes();
    Engine engine{EngineConfig{.echoLog = false}};
    engine.AddModule<PhysicsWorld>(engine);
    auto& nav = engine.AddModule<Navigation>(engine);
    nav.cacheDir = dir;
    EXPECT_EQ(store.Attach(engine), "");
    EXPECT_EQ(engine.LoadSceneNow("TestWorld"), "");
    size_t warnings = 0;
    for (const LogLine& l : engine.log().Lines()) warnings += l.level == LogLevel::Warning;
    return Run{nav.bakeCount(), warnings, nav.CalculatePath({-8, 0, 0}, {8, 0, 0}).size() >= 3};
  };
  Run first = coldStart();
  EXPECT_EQ(first.bakes, 1);
  EXPECT_TRUE(first.path);
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u) << "one file per bake, nothing half-written left";

  Run warm = coldStart();
  EXPECT_EQ(warm.bakes, 0) << "loaded from disk";
  EXPECT_EQ(warm.warnings, 0u);
  EXPECT_TRUE(warm.path);

  struct Damage {
    const char* what;
    std::function<void(const fs::path&)> apply;
  };
  // Overwrites eight bytes of the file at `at` with `v`.
  auto poke = [](const fs::path& f, std::streamoff at, uint64_t v) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(at);
    io.write(reinterpret_cast<const char*>(&v), sizeof(v));
  };
  // The header: mark (8 bytes), version (4), reserved (4), hash (8), length (8), checksum (8).
  std::vector<Damage> damages = {
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"cut inside the header", [](const fs::path& f) { fs::resize_file(f, 20); }},
      {"a byte flipped", [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         auto at = static_cast<std::streamoff>(fs::file_size(f) - 7);
         io.seekg(at);
         char c = static_cast<char>(io.get());
         io.seekp(at);
         io.put(static_cast<char>(~c));
       }},
      {"emptied", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
      {"not a bake", [&](const fs::path& f) { poke(f, 0, 0x4a4a4a4a4a4a4a4aull); }},
      {"an older version", [&](const fs::path& f) { poke(f, 8, 1); }},
      {"the hash of another bake", [&](const fs::path& f) { poke(f, 16, 12345); }},
      {"an absurd length", [&](const fs::path& f) { poke(f, 24, 1ull << 60); }},
      {"a length one short", [&](const fs::path& f) {
         std::ifstream in(f, std::ios::binary);
         in.seekg(24);
         uint64_t n = 0;
         in.read(reinterpret_cast<char*>(&n), sizeof(n));
         in.close();
         poke(f, 24, n - 1);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    d.apply(files[0]);
    Run after = coldStart();
    EXPECT_EQ(after.bakes, 1) << "baked again";
    EXPECT_EQ(after.warnings, 1u);
    EXPECT_TRUE(after.path);
    EXPECT_EQ(coldStart().bakes, 0) << "and the sound bake is kept again";
  }
  fs::remove_all(dir);
}

// Moving obstacles give a new bake each time they move: the folder keeps the ones used last.
TEST(NavigationBakeCache, KeepsOnlyTheBakesUsedLast) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / ("ish_navcache_bound_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  NavBakeFile files(dir);
  const std::vector<unsigned char> bytes(64, 7);
  std::string why;
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (uint64_t h = 1; h <= NavBakeFile::kMaxKept; ++h) {
    ASSERT_TRUE(files.Write(h, bytes, why)) << why;
    fs::last_write_time(files.PathOf(h), past + std::chrono::seconds(h));  // written in order
  }
  EXPECT_EQ(files.Read(1, why), bytes) << why;  // the oldest, used again just now
  ASSERT_TRUE(files.Write(NavBakeFile::kMaxKept + 1, bytes, why)) << why;
  size_t kept = 0;
  for (auto& e : fs::directory_iterator(dir)) kept += e.path().extension() == ".navbake";
  EXPECT_EQ(kept, NavBakeFile::kMaxKept);
  EXPECT_TRUE(fs::exists(files.PathOf(1))) << "used last";
  EXPECT_FALSE(fs::exists(files.PathOf(2))) << "the least recently used goes";
  EXPECT_TRUE(fs::exists(files.PathOf(NavBakeFile::kMaxKept + 1))) << "the new one stays";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ish
