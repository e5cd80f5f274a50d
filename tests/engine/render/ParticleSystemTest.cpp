#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/render/ParticleSystem.h"

using namespace ish;

namespace {
class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("Street"), "");
    blast = engine.FindPath("/Blast")->GetComponent<ParticleSystem>();
    sparks = engine.FindPath("/Blast/Sparks")->GetComponent<ParticleSystem>();
  }
  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store{ISH_FIXTURES};
  ParticleSystem* blast = nullptr;
  ParticleSystem* sparks = nullptr;
};
}  // namespace

TEST_F(Effects, EmitsForItsDurationAndPlaysUntilTheLastParticleIsGone) {
  EXPECT_TRUE(blast->isPlaying()) << "plays when created";
  EXPECT_FALSE(sparks->isPlaying());
  engine.AdvanceGameSeconds(0.9);
  EXPECT_TRUE(blast->isEmitting());
  engine.AdvanceGameSeconds(0.2);
  EXPECT_FALSE(blast->isEmitting());
  EXPECT_TRUE(blast->isPlaying()) << "particles still out for 0.5 s";
  engine.AdvanceGameSeconds(0.5);
  EXPECT_FALSE(blast->isPlaying());
}

TEST_F(Effects, PlayAndStopReachTheChildSystems) {
  blast->Stop();
  blast->Play();
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_TRUE(blast->isEmitting());
  engine.AdvanceGameSeconds(0.5);
  blast->Stop();
  EXPECT_FALSE(sparks->isPlaying()) << "no lifetime left: stopping ends it";
  EXPECT_FALSE(blast->isEmitting());
  EXPECT_TRUE(blast->isPlaying());
  engine.time().timeScale = 0;
  engine.AdvanceRealSeconds(3);
  EXPECT_TRUE(blast->isPlaying()) << "effects stand still while the game is paused";
  engine.time().timeScale = 1;
  engine.AdvanceGameSeconds(0.6);
  EXPECT_FALSE(blast->isPlaying());
}

// Smoke: a burst of 3 at the start, then 4 a second for 2 s, each living 1 s, thrown straight
// forward (+z) at 2 m/s (60..100% of it), growing from 1 m to 3 m and fading to clear black.
TEST_F(Effects, LiveParticlesFollowTheRunAndAreTheSameEachTimeTheyAreAsked) {
  ParticleSystem* smoke = engine.FindPath("/Smoke")->GetComponent<ParticleSystem>();
  std::vector<ParticleSystem::Particle> live, again;
  engine.AdvanceGameSeconds(0.5);
  smoke->LiveParticles(live);
  // The burst and the ones born at 0.25 s and 0.5 s (the one at 0 is within the first step too).
  ASSERT_GE(live.size(), 5u);
  ASSERT_LE(live.size(), 6u);
  for (const auto& q : live) {
    EXPECT_NEAR(q.position.x, 0, 1e-4);
    EXPECT_NEAR(q.position.y, 1, 1e-4);
    EXPECT_GE(q.position.z, -1e-4) << "leaves along the object's forward";
    EXPECT_LE(q.position.z, 2 * 0.5 + 1e-4);
    EXPECT_LT(q.color.a, 1.0001f);
  }
  smoke->LiveParticles(again);
  ASSERT_EQ(again.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(again[i].position.z, live[i].position.z);

  engine.AdvanceGameSeconds(0.45);  // 0.95 s: the burst is nearly gone, far out, large and faded
  smoke->LiveParticles(live);
  float farthest = 0, largest = 0, faintest = 1;
  for (const auto& q : live) {
    farthest = std::max(farthest, q.position.z);
    largest = std::max(largest, q.size);
    faintest = std::min(faintest, q.color.a);
  }
  EXPECT_GT(farthest, 2 * 0.6f * 0.95f - 1e-3f);
  EXPECT_GT(largest, 2.9f * 0.75f - 1e-3f);
  EXPECT_LT(faintest, 0.1f);

  smoke->Clear();
  smoke->LiveParticles(live);
  EXPECT_TRUE(live.empty()) << "cleared particles are gone";
  engine.AdvanceGameSeconds(0.5);
  smoke->LiveParticles(live);
  EXPECT_FALSE(live.empty()) << "emission goes on after a clear";
  engine.AdvanceGameSeconds(2);  // emission ended at 2 s; the last lived to 3 s
  smoke->LiveParticles(live);
  EXPECT_TRUE(live.empty());
  EXPECT_FALSE(smoke->isPlaying());
}
