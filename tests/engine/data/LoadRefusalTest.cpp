// What a damaged or hostile data file can do to a load: it is refused with a message naming
// the file, the object and the field, the running game stays exactly as it was, and nothing
// recurses deep enough to take the stack down.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/DataStore.h"
#include "engine/data/SceneBuilder.h"

using namespace ish;
namespace fs = std::filesystem;

namespace {
// Shared by every Ticker, so it also counts one that still gets updates after its object can no
// longer be found.
int gTicks = 0;

class Ticker : public Component {
 public:
  float rate = 1;
  int count = 0;
  void Update() override { ++gTicks; }
  // The float, the int and the reference each give the tests another way to fail: out of range for
  // either number type, or a template cycle through the link.
  static void Bind(TypeBuilder<Ticker>& b) { b.Field("rate", &Ticker::rate).Field("count", &Ticker::count).Field("link", &Ticker::link); }
  Ref<GameObject> link;
};
ISH_COMPONENT(Ticker)

std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int n) {
  std::string s;
  // Reserving the final size avoids regrowing the string: "[", "1", "]" with n = 3 gives
  // "[[[1]]]", and with n = 100000 it gives 200001 characters.
  s.reserve((open.size() + close.size()) * n + inner.size());
  for (int i = 0; i < n; ++i) s += open;
  s += inner;
  for (int i = 0; i < n; ++i) s += close;
  return s;
}

class Refusal : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what an earlier run with the same process id may have left, so each test starts from
    // just the two files written below.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    Write("scenes/Good.json", R"({"scene": "Good", "objects": [{"name": "T", "components": [{"type": "Ticker"}]}]})");
    Write("templates/Box.json", R"({"template": "Box", "object": {"name": "Box", "components": [{"type": "Ticker"}]}})");
    ASSERT_EQ(store.Attach(engine), "");
    // Good must be the running scene before any test body starts, since ExpectRefused compares
    // against its name, its object count and its one ticker.
    ASSERT_EQ(engine.LoadSceneNow("Good"), "");
  }
  void TearDown() override { fs::remove_all(root); }
  // Replaces the file if it exists and closes it before returning. It makes no folders, so rel has
  // to lie in one that SetUp created.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  size_t Objects() {
    size_t n = 0;
    engine.ForEachObject([&](GameObject&) { ++n; });
    return n;
  }
  // Loads scenes/Bad.json (and validates it): both must refuse it with every one of `expect`.
  void ExpectRefused(const std::string& text, const std::vector<std::string>& expect) {
    Write("scenes/Bad.json", text);
    // Counted before both the load and the validation, so an object left behind by either shows up
    // in the comparison below.
    const size_t before = Objects();
    const std::string loaded = engine.LoadSceneNow("Bad");
    const std::string validated = store.ValidateFile(engine, root / "scenes" / "Bad.json");
    // The texts can run to hundreds of thousands of characters, so failure messages quote only the
    // first 200.
    for (const std::string& e : expect) {
      EXPECT_NE(loaded.find(e), std::string::npos) << "load of " << text.substr(0, 200) << "\n said: " << loaded;
      EXPECT_NE(validated.find(e), std::string::npos) << "validate of " << text.substr(0, 200) << "\n said: " << validated;
    }
    EXPECT_EQ(engine.activeScene()->name(), "Good");
    EXPECT_EQ(Objects(), before) << "a refused load leaves nothing behind";
    // Only the good scene's one ticker runs: nothing of the refused file is left in the frame.
    gTicks = 0;
    // One ticker over two frames makes 2; a single leftover Ticker would make it 4.
    engine.Step(2);
    EXPECT_EQ(gTicks, 2) << text.substr(0, 200);
  }

  fs::path root = fs::temp_directory_path() / ("ish_refusal_" + std::to_string(::getpid()));
  Engine engine{EngineConfig{.echoLog = false}};
  // Built from root, so root has to stay declared above it: members are initialised in the order
  // they are declared.
  DataStore store{root};
};
}  // namespace

TEST_F(Refusal, BadValuesAreRefusedByFileObjectAndFieldAndTheGameRunsOn) {
  struct Case {
    std::string text;
    std::vector<std::string> expect;
  };
  // The numbers sit just past different limits. 1e309 is too large even for a double, so it is
  // refused while the text is parsed, with a line number. 1e39 fits a double but not a float,
  // whose largest value is about 3.4e38, so the refusal names the object and field instead.
  // 4294967296 is 2^32, which would turn into 0 if it were merely cut to 32 bits.
  const Case cases[] = {
      // Components are made before the name is read: they must not stay in the frame.
      {R"({"objects": [{"name": "A", "components": [{"type": "Ticker"}]}, {"template": "Box", "name": ["x"]}]})",
       {"Bad.json", "/Box", "name"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Ticker", "fields": {"rate": 1e309}}]}]})",
       {"Bad.json:1:", "1e309", "out of range"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Ticker", "fields": {"count": 4294967296}}]}]})",
       {"Bad.json", "/A", "Ticker.count", "int in range"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Ticker", "fields": {"rate": 1e39}}]}]})",
       {"/A", "Ticker.rate", "number in range"}},
      {R"({"objects": [{"name": "A", "position": [0, 0, 300000]}]})", {"/A", "position", "beyond"}},
      {R"({"objects": [{"name": "A", "scale": [1, 2147483647, 1]}]})", {"/A", "scale", "beyond"}},
      {R"({"objects": [{"name": "A", "layer": 4294967296}]})", {"/A", "layer"}},
      {R"({"scene": 3, "objects": []})", {"Bad.json", "scene"}},
      {R"({"scene": "Other", "objects": []})", {"Bad.json", "scene", "Other"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Ticker", "fields": {"rate": )" +
           Nested("[", "1", "]", 100000) + "}}]}]}",
       {"Bad.json:1:", "nested deeper than"}},
      {R"({"objects": [)" + Nested(R"({"name": "D", "children": [)", "", "]}", 10000) + "]}",
       {"Bad.json:1:", "nested deeper than"}},
  };
  // All cases share one engine, so each also shows that the refusals before it left the game able
  // to go on.
  for (const Case& c : cases) ExpectRefused(c.text, c.expect);
}

TEST_F(Refusal, TemplateCyclesOfAnyLengthAreRefusedWithTheChain) {
  // The shortest cycle: the template refers to itself through a component field, not through a
  // child.
  Write("templates/Self.json",
        R"({"template": "Self", "object": {"name": "S", "components": [{"type": "Ticker", "fields": {"link": "@Self"}}]}})");
  Write("templates/A.json", R"({"template": "A", "object": {"name": "A", "children": [{"template": "B"}]}})");
  Write("templates/B.json", R"({"template": "B", "object": {"name": "B", "children": [{"template": "C"}]}})");
  // A and B lead on through children, but C closes the ring through a field, so both kinds of
  // reference have to be followed as one chain.
  Write("templates/C.json",
        R"({"template": "C", "object": {"name": "C", "components": [{"type": "Ticker", "fields": {"link": "@A"}}]}})");
  // The message names the template file where the cycle closes, not the scene that started the
  // chain.
  ExpectRefused(R"({"objects": [{"name": "X", "components": [{"type": "Ticker", "fields": {"link": "@Self"}}]}]})",
                {"Self.json", "Ticker.link", "template cycle: Self -> Self"});
  ExpectRefused(R"({"objects": [{"template": "A"}]})", {"C.json", "Ticker.link", "template cycle: A -> B -> C -> A"});
  // Checked alone, the template says the same.
  EXPECT_NE(store.ValidateFile(engine, root / "templates" / "A.json").find("template cycle: A -> B -> C -> A"),
            std::string::npos);
}

TEST_F(Refusal, AFileThatBuildsTooMuchIsRefused) {
  std::string objects;
  // The loop includes its upper bound, so it writes kMaxSceneObjects + 1 objects, one more than
  // allowed. Only the first goes without a leading comma.
  for (int i = 0; i <= kMaxSceneObjects; ++i) objects += std::string(i ? "," : "") + R"({"name": "O"})";
  ExpectRefused(R"({"objects": [)" + objects + "]}", {"Bad.json", "more than " + std::to_string(kMaxSceneObjects)});
}

TEST_F(Refusal, ATemplateIsCheckedAloneAsItsUsersWouldTakeIt) {
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {R"({"template": "Other", "object": {"name": "T"}})", "Other"},
      {R"({"template": "T", "object": {"name": "T"}, "extra": 1})", "unknown key extra"},
      {R"({"template": "T", "object": [1]})", "a template file is"},
  };
  // Written once and used in every round: only the template behind it changes, so a different
  // answer can come only from T.json.
  Write("scenes/User.json", R"({"scene": "User", "objects": [{"template": "T"}]})");
  for (const Case& c : cases) {
    Write("templates/T.json", c.text);
    // The store must drop the T it may hold from the round before, or the new text could go
    // unread.
    store.Forget(engine, "T");
    const std::string alone = store.ValidateFile(engine, root / "templates" / "T.json");
    const std::string used = engine.LoadSceneNow("User");
    EXPECT_NE(alone.find(c.expect), std::string::npos) << c.text << "\n said: " << alone;
    EXPECT_NE(used.find(c.expect), std::string::npos) << c.text << "\n said: " << used;
  }
  // Ends with a sound template under the same name, showing that the earlier refusals do not stick
  // to it.
  Write("templates/T.json", R"({"template": "T", "object": {"name": "T"}})");
  store.Forget(engine, "T");
  EXPECT_EQ(store.ValidateFile(engine, root / "templates" / "T.json"), "");
  EXPECT_EQ(engine.LoadSceneNow("User"), "") << "a forgotten template is read afresh";
}

TEST(ObjectPaths, AreMadeWithoutRecursionAtAnyDepth) {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* g = engine.CreateObject("R");
  for (int i = 0; i < 10000; ++i) g = engine.CreateObject("D", g);
  const std::string path = g->Path();
  // "/R" is 2 characters and each of the 10000 "/D" steps adds 2 more, 20002 in all.
  EXPECT_EQ(path.size(), 2 + 10000 * 2u);
  EXPECT_EQ(path.substr(0, 6), "/R/D/D");
}
