/*
 * Loads a fixture scene with a material library and checks which renderers share a material and
 * which own a copy. sharedMaterial() gives the object a renderer uses now, which for a named
 * material is the library's until material() replaces it with a private copy. The Street tests
 * take engine, library and store from one fixture. The last two tests build a bare engine instead:
 * one asks for a sky without settings, the other writes faulty scene files and looks for the
 * object and field in the error.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

using namespace ish;

namespace {
// Members are built in the order they are declared, so engine must stay above library, whose
// initialiser adds the module to it. SetUp then needs the library loaded and the store attached
// before the scene; a failed ASSERT there keeps the test body from running.
class Street : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(library.loadError(), "");
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("Street"), "");
  }
  // The path must name an object in the loaded scene, since the result is used without a null
  // check.
  MeshRenderer* R(const char* path) { return engine.FindPath(path)->GetComponent<MeshRenderer>(); }

  Engine engine{EngineConfig{.echoLog = false}};
  Materials& library = engine.AddModule<Materials>(std::filesystem::path(ISH_FIXTURES) / "materials.json");
  DataStore store{ISH_FIXTURES};
};
}  // namespace

TEST_F(Street, NamedMaterialsAreSharedUntilARendererAsksForItsOwn) {
  MeshRenderer* a = R("/CarA");
  MeshRenderer* b = R("/CarB");
  ASSERT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial()->color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(a->sharedMaterial()->GetFloat("_Glossiness"), 0.5f);

  b->sharedMaterial()->color = Color{0, 1, 0, 1};
  EXPECT_EQ(a->sharedMaterial()->color, (Color{0, 1, 0, 1})) << "shared: one change shows on both";

  // From here CarA draws with its own copy, while CarB and the library keep the shared object,
  // which is green by now.
  Material& own = a->material();
  EXPECT_EQ(&own, &a->material()) << "the copy is made once";
  own.color = Color{1, 1, 0, 1};
  EXPECT_EQ(b->sharedMaterial()->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(library.Find("Paint")->color, (Color{0, 1, 0, 1}));

  // A copy of CarA must not write into CarA's own material either.
  GameObject* clone = engine.Instantiate(engine.FindPath("/CarA"));
  auto* c = clone->GetComponent<MeshRenderer>();
  // The clone points at CarA's private copy, so having been copied once is not enough to make a
  // material private: c->material() has to copy again for its own renderer.
  ASSERT_EQ(c->sharedMaterial(), a->sharedMaterial()) << "the copy starts from the same look";
  c->material().color = Color{0, 0, 0, 1};
  EXPECT_EQ(a->material().color, (Color{1, 1, 0, 1}));

  const auto& mats = a->sharedMaterials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_EQ(mats[1]->mainTexture, "Glass") << "inline records stay the renderer's own";
}

TEST_F(Street, TextureTilingOffsetAndTint) {
  MeshRenderer* road = R("/Road");
  Material* m = road->sharedMaterial();
  EXPECT_EQ(m->mainTexture, "Asphalt");
  EXPECT_EQ(m->mainTextureScale, (Vec2{4, 1}));
  EXPECT_EQ(road->color, (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
  road->material().SetTextureOffset({0, 0.25f});
  EXPECT_EQ(road->material().mainTextureOffset, (Vec2{0, 0.25f}));
  EXPECT_EQ(library.Find("Road")->mainTextureOffset, (Vec2{0, 0})) << "scrolling one road leaves the others";
  road->material().SetColor("_EmissionColor", Color{1, 1, 1, 1});
  EXPECT_TRUE(road->material().HasProperty("_EmissionColor"));
  // Writing the property by name must reach the color field as well, so the two can't drift apart.
  road->material().SetColor("_Color", Color{0, 0, 0, 1});
  EXPECT_EQ(road->material().color, (Color{0, 0, 0, 1})) << "_Color is the main colour";
  EXPECT_EQ(engine.FindPath("/Road")->GetComponent<MeshFilter>()->LocalSize(), (Vec3{10, 0, 10}));
}

TEST_F(Street, TheSkyMaterialIsReachableByName) {
  // Unlike a renderer's material(), this makes no copy: the rotation set below shows up in the
  // scene's settings and in the library too.
  Material& sky = RenderSettings::Skybox(engine);
  EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 1.3f);
  sky.SetFloat("_Rotation", 90);
  EXPECT_FLOAT_EQ(RenderSettings::Current(engine)->skybox->GetFloat("_Rotation"), 90);
  EXPECT_FLOAT_EQ(library.Find("Sky")->GetFloat("_Rotation"), 90);
}

TEST(Sky, WithoutSettingsTheSceneGetsALoggedStandIn) {
  Engine engine{EngineConfig{.echoLog = false}};
  engine.CreateObject("Nothing");
  RenderSettings::Skybox(engine).SetFloat("_Exposure", 2);
  // The second request must not log again, so the count stays at 1 after two calls.
  RenderSettings::Skybox(engine).SetFloat("_Exposure", 3);
  EXPECT_EQ(engine.log().ErrorCount(), 1u) << "reported once, not every frame";
}

TEST(RenderData, BadValuesNameTheObjectAndField) {
  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store{ISH_FIXTURES};
  // The process id keeps test runs that go on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("ish_render_bad_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* fields;
    const char* type;
    const char* expect;
  };
  const Case cases[] = {
      {R"({"primitive": "cube"})", "MeshFilter", "primitive"},
      {R"({"materials": [{"colour": "#fff"}]})", "MeshRenderer", "unknown key colour"},
      {R"({"materials": [{"floats": {"_Exposure": "high"}}]})", "MeshRenderer", "floats._Exposure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    auto file = dir / "Bad.json";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before ValidateFile reads it. Each case overwrites the same file.
    std::ofstream(file) << R"({"scene": "Bad", "objects": [{"name": "Car", "components": [{"type": ")" << c.type
                        << R"(", "fields": )" << c.fields << "}]}]}";
    std::string err = store.ValidateFile(engine, file);
    EXPECT_NE(err.find("/Car"), std::string::npos) << err;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
}
