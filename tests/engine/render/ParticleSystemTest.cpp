#include <gtest/gtest.h>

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
