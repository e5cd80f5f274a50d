// Looks from the model library: an object naming a model gets its parts as children, placed and
// coloured as the library says, and a bad name is refused with its place.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/DataStore.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace ish;
namespace fs = std::filesystem;

namespace {

// One model that covers the forms a part can take. Body and ThighL have a shape, one with an
// inline material and one with a named one. LegL and ShinL have none and are bare joints. A part
// with "parent" is placed relative to that part, the others relative to the object that uses the
// model.
const char* kModels = R"({ "models": {
  "Walker": { "parts": [
    { "name": "Body", "primitive": "box", "position": [0, 2, 0], "scale": [1.5, 1.5, 1], "material": { "color": "#ff0000" } },
    { "name": "LegL", "position": [-0.4, 1.4, 0] },
    { "name": "ThighL", "parent": "LegL", "primitive": "capsule", "position": [0, -0.35, 0], "scale": [0.5, 0.4, 0.5], "material": "Steel" },
    { "name": "ShinL", "parent": "LegL", "position": [0, -0.7, 0], "euler": [10, 0, 0] }
  ] } } })";

// Gives each test a data folder of its own on disk. The members are built before SetUp runs, so
// the store already exists when the folder is emptied and filled; Load attaches it only once the
// library and scene files are written. Keep root above store, whose initialiser reads it.
class ModelFolder : public ::testing::Test {
 protected:
  static fs::path Folder() {
    // The running test's name is part of the path, so tests of this fixture don't share files.
    return fs::temp_directory_path() / (std::string("ish_models_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void SetUp() override {
    // Clears what an earlier run may have left behind if it ended before TearDown.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    Write("models.json", kModels);
  }
  void TearDown() override { fs::remove_all(root); }
  // The stream is a temporary that closes with the statement, so the file is complete when Write
  // returns. The subfolder must exist already.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // Takes the scene's objects as JSON text, separated by commas and without the outer brackets.
  // Returns the first error, from attaching or from loading, or an empty string when both succeed.
  std::string Load(const std::string& objects) {
    Write("scenes/Yard.json", R"({"scene": "Yard", "objects": [)" + objects + "]}");
    if (std::string err = store.Attach(engine); !err.empty()) return err;
    return engine.LoadSceneNow("Yard");
  }
  fs::path root = Folder();
  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store{root};
};

}  // namespace

TEST_F(ModelFolder, AnObjectNamingAModelGetsItsPartsFirstThenItsOwnChildren) {
  // Uses the model in both forms: Bot by plain name, Green as a record that also repaints Body.
  ASSERT_EQ(Load(R"({"name": "Bot", "position": [5, 0, 0], "model": "Walker", "children": [{"name": "Muzzle"}]},
                   {"name": "Green", "model": {"name": "Walker", "materials": {"Body": {"color": "#00ff00"}}}})"),
            "");
  GameObject* bot = engine.FindPath("/Bot");
  ASSERT_NE(bot, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < bot->transform().childCount(); ++i) names.push_back(bot->transform().GetChild(i)->gameObject()->name);
  // Only direct children are listed, so ThighL and ShinL, which hang under LegL, don't appear.
  // Muzzle comes last because the scene's own children follow the model's parts.
  EXPECT_EQ(names, (std::vector<std::string>{"Body", "LegL", "Muzzle"}));

  GameObject* body = engine.FindPath("/Bot/Body");
  ASSERT_NE(body->GetComponent<MeshFilter>(), nullptr);
  EXPECT_EQ(body->GetComponent<MeshFilter>()->primitive, PrimitiveType::Box);
  ASSERT_EQ(body->GetComponent<MeshRenderer>()->materials.size(), 1u);
  EXPECT_FLOAT_EQ(body->GetComponent<MeshRenderer>()->materials[0]->color.r, 1);
  // Bot stands at (5,0,0) and Body is placed at (0,2,0) within it, which gives (5,2,0).
  EXPECT_NEAR(Distance(body->transform().position(), Vec3{5, 2, 0}), 0, 1e-5);
  EXPECT_FLOAT_EQ(body->transform().localScale.x, 1.5f);

  GameObject* leg = engine.FindPath("/Bot/LegL");
  EXPECT_EQ(leg->GetComponent<MeshFilter>(), nullptr) << "a part without a primitive is a joint others hang from";
  GameObject* thigh = engine.FindPath("/Bot/LegL/ThighL");
  ASSERT_NE(thigh, nullptr);
  EXPECT_EQ(thigh->GetComponent<MeshFilter>()->primitive, PrimitiveType::Capsule);
  EXPECT_EQ(thigh->GetComponent<MeshRenderer>()->materials[0]->name, "Steel");
  GameObject* shin = engine.FindPath("/Bot/LegL/ShinL");
  ASSERT_NE(shin, nullptr);
  EXPECT_NEAR(shin->transform().localEulerAngles().x, 10, 1e-3);
  // Offsets add up through the joint: x is 5 - 0.4 = 4.6 and y is 1.4 - 0.7 = 0.7. The shin's own
  // 10 degree turn doesn't move its origin.
  EXPECT_NEAR(Distance(shin->transform().position(), Vec3{4.6f, 0.7f, 0}), 0, 1e-5);

  // A use of the model may paint some parts its own way; the rest keep the library's look.
  const Color green = engine.FindPath("/Green/Body")->GetComponent<MeshRenderer>()->materials[0]->color;
  EXPECT_FLOAT_EQ(green.g, 1);
  EXPECT_FLOAT_EQ(green.r, 0);
  // ThighL isn't named in Green's materials, so it keeps the library's Steel.
  EXPECT_EQ(engine.FindPath("/Green/LegL/ThighL")->GetComponent<MeshRenderer>()->materials[0]->name, "Steel");
  EXPECT_FLOAT_EQ(body->GetComponent<MeshRenderer>()->materials[0]->color.r, 1) << "painting one use leaves the others";
}

TEST_F(ModelFolder, BadModelNamesAndBadLibrariesAreRefusedWithTheirPlace) {
  struct Case {
    std::string models, objects, want;
  };
  const std::string good = kModels;
  // Parts each under the one before, one level deeper than a library takes.
  std::string chain = R"({"name": "P0"})";
  // Adds P1 to P32, each naming the part before it as parent. With P0 that makes 33 levels, so the
  // last part, at index 32, is the first one past the limit.
  for (int i = 1; i <= 32; ++i) chain += R"(, {"name": "P)" + std::to_string(i) + R"(", "parent": "P)" + std::to_string(i - 1) + "\"}";
  // Rows that start with good break the scene's use of the model; the others break the library
  // itself. LegL is a real part but has no shape, so painting it is refused just like painting the
  // unknown Arm. A parent has to be listed before its children, which is why Shin fails although
  // Leg follows it.
  for (const Case& c : std::vector<Case>{
           {good, R"({"name": "Bot", "model": "Runner"})", "Yard.json: /Bot: model: no model named \"Runner\" in "},
           {good, R"({"name": "Bot", "model": 3})", "Yard.json: /Bot: model: expected a model name"},
           {good, R"({"name": "Bot", "model": {"name": "Walker", "materials": {"Arm": "Steel"}}})",
            "Yard.json: /Bot: model.materials.Arm: model \"Walker\" has no part named \"Arm\" with a shape"},
           {good, R"({"name": "Bot", "model": {"name": "Walker", "materials": {"LegL": "Steel"}}})",
            "model.materials.LegL: model \"Walker\" has no part named \"LegL\" with a shape"},
           {good, R"({"name": "Holder", "children": [{"template": "Crate", "model": "Walker"}]})",
            "Yard.json: /Holder/Crate: model: a template instance takes its template's model"},
           {R"({"models": {"W": {"parts": [{"name": "Shin", "parent": "Leg"}, {"name": "Leg"}]}}})", R"({"name": "Bot", "model": "W"})",
            "models.json: models.W.parts[0].parent: no part named \"Leg\" before this one"},
           {R"({"models": {"W": {"parts": [{"name": "Leg"}, {"name": "Leg"}]}}})", R"({"name": "Bot", "model": "W"})",
            "models.W.parts[1].name: a second part named \"Leg\""},
           {R"({"models": {"W": {"parts": [{"name": "Leg", "primitive": "cone"}]}}})", R"({"name": "Bot", "model": "W"})",
            "models.W.parts[0].primitive: expected box, sphere, capsule, cylinder or plane"},
           {R"({"models": {"W": {"parts": [{"name": "Leg", "colour": "#fff"}]}}})", R"({"name": "Bot", "model": "W"})",
            "models.W.parts[0]: unknown key colour"},
           {R"({"models": {"Tall": {"parts": [)" + chain + "]}}}", R"({"name": "Bot", "model": "Tall"})",
            "models.json: models.Tall.parts[32].parent: parts nested deeper than 32 levels"},
       }) {
    // Each row gets a new engine and store, so nothing loaded for one row can affect the next.
    Engine fresh{EngineConfig{.echoLog = false}};
    DataStore s(root);
    Write("models.json", c.models);
    Write("templates/Crate.json", R"({"template": "Crate", "object": {"name": "Crate"}})");
    Write("scenes/Yard.json", R"({"scene": "Yard", "objects": [)" + c.objects + "]}");
    // Attaching has to succeed even for the rows with a broken library; the refusal is expected
    // from loading the scene that uses it.
    ASSERT_EQ(s.Attach(fresh), "");
    std::string err = fresh.LoadSceneNow("Yard");
    EXPECT_NE(err.find(c.want), std::string::npos) << "got: " << err;
    EXPECT_EQ(fresh.FindPath("/Bot"), nullptr) << "nothing of a refused file is started";
  }
}
