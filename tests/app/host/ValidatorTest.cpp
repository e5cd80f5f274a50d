/*
 * Checks ValidatePaths, which takes files and folders and returns a count of files with errors and
 * warnings. The tests run it on the shared fixtures, on a folder of files that are mostly broken
 * in one way each, and on pairs of model and mesh files. The last test also starts a Host on the
 * same folder, to show that the game and the validator agree about a mesh library.
 */
#include <unistd.h>

#include "app/host/Validator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/host/Host.h"
#include "engine/render/Meshes.h"
#include "tests/app/support/Options.h"

using namespace ish;

namespace {
namespace fs = std::filesystem;

using test::Assets;

// The host is built on the shared fixtures and not on dir, so the files under test reach the
// validator through the paths passed to it.
class Validate : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "audio");
    fs::create_directories(dir / "notes");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Returns the full path, so that a test can look for it in the error text.
  fs::path Write(const std::string& rel, const std::string& text) {
    std::ofstream(dir / rel) << text;
    return dir / rel;
  }
  Host host{Assets(ISH_APP_FIXTURES)};
  fs::path dir = fs::temp_directory_path() / ("ish_validate_test_" + std::to_string(::getpid()));
};
}  // namespace

TEST_F(Validate, TheFixturesPassAndAListedSceneNotWrittenYetIsAWarning) {
  ValidationReport r = ValidatePaths(host, {ISH_APP_FIXTURES});
  // GoogleTest evaluates the streamed message only when the check fails, so front() is not called
  // on the empty list of a passing run.
  EXPECT_TRUE(r.ok()) << r.errors.front();
  EXPECT_EQ(r.filesChecked, 6u);
  EXPECT_TRUE(r.warnings.size() == 1 && r.warnings[0].find("Startup.json") != std::string::npos);
}

TEST_F(Validate, EachBadFileGivesItsFirstErrorNamingFileObjectAndField) {
  fs::path wrongType = Write("scenes/WrongType.json", R"({"scene": "WrongType", "objects": [
    {"name": "Box", "children": [{"name": "Lid", "components": [{"type": "Gadget", "fields": {"count": "many"}}]}]}]})");
  fs::path syntax = Write("scenes/Syntax.json", "{\"scene\": \"Syntax\",\n \"objects\": [ }");
  fs::path unknown = Write("scenes/Unknown.json", R"({"scene": "Unknown", "objects": [
    {"name": "Box", "components": [{"type": "Gizmo"}]}]})");
  // Entry 1, counted from zero, is a number where a scene name belongs, hence "[1]" in the
  // expected error.
  fs::path list = Write("scenes/build.json", R"(["Syntax", 3])");
  fs::path clips = Write("audio/clips.json", R"({"clips": {"Boom": "long"}})");
  fs::path input = Write("input.json", R"({"buttons": {"Fire": ["Shift"]}})");
  fs::path notes = Write("notes/todo.json", "[1, 2");
  Write("notes/fine.json", R"({"not": "a scene, and no need to be"})");
  Write("materials.json", R"({"materials": {"Steel": {"color": "#c0c0c0"}}})");
  fs::path models = Write("models.json", R"({"models": {"Walker": {"parts": [
    {"name": "Body", "primitive": "box", "material": "Steel"}, {"name": "Leg", "primitive": "capsule", "material": "Paint"}]}}})");
  ValidationReport r = ValidatePaths(host, {dir, dir / "Missing.json"});
  // Ten files are written and counted. Eight of them are bad, while fine.json and materials.json
  // pass; Missing.json adds the ninth error without counting as a checked file.
  EXPECT_EQ(r.filesChecked, 10u);
  ASSERT_EQ(r.errors.size(), 9u);
  // Both texts must stand in the same error, so one file's name cannot pair up with another file's
  // message.
  auto has = [&](const std::string& a, const std::string& b) {
    for (const std::string& e : r.errors)
      if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Missing.json", "no such file"));
  EXPECT_TRUE(has(wrongType.string(), "/Box/Lid")) << r.errors[0];
  EXPECT_TRUE(has(wrongType.string(), "count"));
  EXPECT_TRUE(has(syntax.string() + ":2:", "syntax error"));
  EXPECT_TRUE(has(unknown.string(), "Gizmo"));
  EXPECT_TRUE(has(list.string(), "[1]"));
  EXPECT_TRUE(has(clips.string(), "Boom")) << "asset lists are read by their own readers";
  EXPECT_TRUE(has(notes.string(), "syntax error"));
  EXPECT_TRUE(has(input.string(), "unknown key name \"Shift\""));
  EXPECT_TRUE(has(models.string() + ": models.Walker.parts[1].material", "no material named \"Paint\""))
      << "a model's parts name materials the library has";
}

// A mesh library is read by its own reader, and a model's part may only name a mesh it holds;
// a game started on the same folder draws those very meshes and refuses the same bad library.
TEST_F(Validate, AModelsMeshesMustBeInTheMeshLibraryAndTheLibraryMustRead) {
  struct Case {
    std::string meshes, wantFile, want;
  };
  const std::string models = R"({"models": {"Bike": {"parts": [{"name": "Wheel", "mesh": "Tyre"}]}}})";
  // In the second case the only part sits in subMesh 2, which leaves 0 and 1 empty, and the error
  // names 0. An empty want marks the case that must pass.
  for (const Case& c : std::vector<Case>{
           {R"({"meshes": {"Rim": {"parts": [{"primitive": "cylinder"}]}}})", "models.json",
            "models.Bike.parts[0].mesh: no mesh named \"Tyre\""},
           {R"({"meshes": {"Tyre": {"parts": [{"primitive": "cylinder", "subMesh": 2}]}}})", "meshes.json",
            "meshes.Tyre: subMesh 0 has no parts"},
           {R"({"meshes": {"Tyre": {"parts": [{"primitive": "cylinder"}]}}})", "", ""}}) {
    SCOPED_TRACE(c.meshes);
    Write("models.json", models);
    Write("meshes.json", c.meshes);
    ValidationReport r = ValidatePaths(host, {dir / "models.json", dir / "meshes.json"});
    // Built anew in each round, after the files are written, so it starts on this round's library.
    Host game{Assets(dir)};
    if (c.want.empty()) {
      EXPECT_TRUE(r.ok()) << r.errors.front();
      EXPECT_NE(Meshes::Of(game.engine()).Find("Tyre"), nullptr) << "the game reads the folder's own meshes";
      EXPECT_EQ(game.startupError(), "");
      continue;
    }
    // In the first case the mesh library itself reads well and the fault lies in models.json, so
    // the startup error is compared only when meshes.json is at fault.
    if (c.wantFile == "meshes.json") EXPECT_NE(game.startupError().find(c.want), std::string::npos) << game.startupError();
    // Stops here on an empty list, since the message of the last check would call front() on it.
    ASSERT_FALSE(r.errors.empty());
    bool found = false;
    for (const std::string& e : r.errors) found |= e.find(c.wantFile) != std::string::npos && e.find(c.want) != std::string::npos;
    EXPECT_TRUE(found) << r.errors.front();
  }
}
