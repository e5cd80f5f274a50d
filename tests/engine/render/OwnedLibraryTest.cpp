// A library made for an engine that was given none is that engine's alone and goes with it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Materials.h"
#include "engine/render/Meshes.h"

using namespace ish;

TEST(DefaultLibraries, BelongToTheirEngine) {
  std::weak_ptr<Material> paint;
  std::weak_ptr<Mesh> crate;
  {
    Engine a{EngineConfig{.echoLog = false}};
    paint = Materials::Of(a).Add("ProbePaint", Material{});
    crate = Meshes::Of(a).Add("ProbeCrate", Mesh{});
    EXPECT_EQ(Materials::Of(a).Find("ProbePaint"), paint.lock());

    Engine b{EngineConfig{.echoLog = false}};
    EXPECT_EQ(Materials::Of(b).Find("ProbePaint"), nullptr);
    EXPECT_EQ(Meshes::Of(b).Find("ProbeCrate"), nullptr);
  }
  EXPECT_TRUE(paint.expired()) << "the default material library outlived its engine";
  EXPECT_TRUE(crate.expired()) << "the default mesh library outlived its engine";
}
