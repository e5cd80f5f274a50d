/*
 * Loads scenes and templates from the fixture folder, or from JSON text written by the tests, and
 * checks what the engine then holds. The Node component gives the files fields to fill and methods
 * to bind, and its total shows which bound calls ran and with what arguments. The Data fixture
 * attaches a store to a fresh engine before each test. Loading and validation both report through
 * a string: empty means success, otherwise it is the message, and the tests look for fragments of
 * it.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/BoundCall.h"
#include "engine/data/DataStore.h"

using namespace ish;

namespace {
class Node : public Component {
 public:
  int hp = 1;
  float speed = 0;
  std::string title;
  Vec3 spot;
  Ref<GameObject> link;
  std::vector<int> items;
  Ref<GameObject> prefab;
  BoundCalls onHit;
  // Left out of Bind, so no data file names it: its value comes from the calls alone.
  int total = 0;
  void Add(int n) { total += n; }
  void Ping() {}
  // The sign shows whether the bool arrived as well as the number: (500, true) adds 500, (20,
  // false) takes 20 away.
  void Reward(int points, bool enemy) { total += enemy ? points : -points; }
  // The strings given here are the names that the JSON uses and that messages repeat, as in
  // "Node.hp", so renaming one means changing the test data too.
  static void Bind(TypeBuilder<Node>& b) {
    b.Field("hp", &Node::hp)
        .Field("speed", &Node::speed)
        .Field("title", &Node::title)
        .Field("spot", &Node::spot)
        .Field("link", &Node::link)
        .Field("items", &Node::items)
        .Field("prefab", &Node::prefab)
        .Field("onHit", &Node::onHit)
        .Method("Add", &Node::Add)
        .Method("Ping", &Node::Ping)
        .Method("Reward", &Node::Reward);
  }
};
ISH_COMPONENT(Node)

class Data : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on an attached
  // store.
  void SetUp() override { ASSERT_EQ(store.Attach(engine), ""); }
  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store{ISH_FIXTURES};
  // The process id keeps test runs going on at the same time out of each other's files. This is
  // only a path; the folder is made by the tests that write to it.
  std::filesystem::path tmp = std::filesystem::temp_directory_path() / ("ish_data_test_" + std::to_string(::getpid()));

  std::string ValidateText(const std::string& text) {
    std::filesystem::create_directories(tmp);
    auto p = tmp / "case.json";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the store reads it. Each call overwrites the text of the one before.
    std::ofstream(p) << text;
    return store.ValidateFile(engine, p);
  }
};
}  // namespace

TEST_F(Data, LoadsFieldsReferencesTemplatesAndOverrides) {
  ASSERT_EQ(engine.LoadSceneNow("Arena"), "");
  GameObject* mgr = engine.FindPath("/Manager");
  ASSERT_NE(mgr, nullptr);
  auto* n = mgr->GetComponent<Node>();
  EXPECT_EQ(n->hp, 3);
  EXPECT_FLOAT_EQ(n->speed, 2.5f);
  EXPECT_EQ(n->title, "boss");
  EXPECT_EQ(n->spot, (Vec3{1, 2, 3}));
  EXPECT_EQ(n->items, (std::vector<int>{1, 2, 3}));
  GameObject* crate2 = engine.FindPath("/Crate2");
  EXPECT_EQ(n->link.get(), crate2) << "ids resolve forward";
  EXPECT_FALSE(crate2->activeSelf());
  EXPECT_EQ(crate2->GetComponent<Node>()->hp, 99) << "instance fields override the template";
  EXPECT_EQ(crate2->transform().Find("Lid")->gameObject()->GetComponent<Node>()->hp, 7);
  EXPECT_EQ(crate2->transform().GetChild(1)->gameObject()->name, "Extra") << "extra children come after";
  GameObject* crate1 = engine.FindPath("/Crate1");
  EXPECT_EQ(crate1->tag, "Barrel");
  EXPECT_EQ(crate1->GetComponent<Node>()->link.get(), crate1->transform().Find("Lid")->gameObject())
      << "a template's ./path points inside its own instance";
  EXPECT_EQ(engine.FindPath("/Twin[1]")->GetComponent<Node>()->link.get(), engine.FindPath("/Twin"));

  // total starts at 0, so the 4 is the sum of what the calls bound in the scene file did.
  n->onHit.Invoke();
  EXPECT_EQ(n->total, 4);

  ASSERT_TRUE(n->prefab);
  EXPECT_FALSE(n->prefab->activeInHierarchy()) << "a template never runs";
  GameObject* made = engine.Instantiate(n->prefab.get());
  EXPECT_TRUE(made->activeInHierarchy());
  // The copy's link must lead to the copy's own Lid, not to the one inside the template it was
  // made from.
  EXPECT_EQ(made->GetComponent<Node>()->link.get(), made->transform().Find("Lid")->gameObject());
}

TEST_F(Data, BadSceneNamesFileObjectPathAndFieldAndChangesNothing) {
  // A good scene has to be running first, or there would be nothing for the bad one to leave
  // unchanged.
  ASSERT_EQ(engine.LoadSceneNow("Arena"), "");
  std::string err = engine.LoadSceneNow("Broken");
  EXPECT_NE(err.find("Broken.json"), std::string::npos) << err;
  EXPECT_NE(err.find("/A/B"), std::string::npos) << err;
  EXPECT_NE(err.find("Node.hp"), std::string::npos) << err;
  EXPECT_EQ(engine.activeScene()->name(), "Arena") << "a bad file never replaces the scene";
  EXPECT_NE(engine.FindPath("/Manager"), nullptr);
}

TEST_F(Data, ValidationCatchesEachKindOfMistake) {
  struct Case {
    const char* text;
    const char* expect;
  };
  // Each text holds one mistake beside the fragment its message must contain. The stray comma is a
  // syntax error, so it is reported by file and line, and the line is 1 because the text has no
  // line breaks.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "unknown component type Nope"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Node", "fields": {"hq": 1}}]}]})", "Node.hq: unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Node", "fields": {"link": "#gone"}}]}]})", "no object with id #gone"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Node", "fields": {"link": "/B/C"}}]}]})", "no object at path /B/C"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Node", "fields": {"onHit": [{"target": "/A", "component": "Node", "method": "Fly"}]}}]}]})", "has no method Fly"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Node", "fields": {"onHit": [{"target": "/A", "component": "Node", "method": "Add", "arg": "x"}]}}]}]})", "takes int, given string"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Node", "fields": {"spot": [1, 2]}}]}]})", "expected vec3"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Node", "fields": {"onHit": [{"target": "/A", "component": "Node", "method": "Reward", "args": [5]}]}}]}]})", "takes int, bool, given int"},
      {R"({"objects": [{"name": "A", "colour": 3}]})", "unknown key colour"},
      {R"({"objects": [{"template": "Missing"}]})", "no template named \"Missing\""},
      {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})", "used twice"},
      {R"({"objects": [{"name": "A",}]})", "case.json:1:"},
      {R"({"objects": [{"template": "../../etc/passwd"}]})", "is not a template name"},
  };
  for (const Case& c : cases) {
    std::string err = ValidateText(c.text);
    EXPECT_NE(err.find(c.expect), std::string::npos) << "for " << c.text << "\n got: " << err;
  }
  // The same kind of object without a mistake passes, which shows the refusals above come from the
  // mistakes and not from the shape of the text.
  EXPECT_EQ(ValidateText(R"({"objects": [{"name": "A", "components": [{"type": "Node"}]}]})"), "");
  EXPECT_EQ(engine.FindAllNamed("A").size(), 0u) << "validation leaves nothing behind";
}

TEST_F(Data, BoundCallsCarrySeveralArguments) {
  std::filesystem::create_directories(tmp);
  auto p = tmp / "scenes";
  std::filesystem::create_directories(p);
  std::ofstream(p / "Multi.json") << R"({"scene": "Multi", "objects": [{"name": "A", "components": [{"type": "Node",
      "fields": {"onHit": [{"target": "/A", "component": "Node", "method": "Reward", "args": [500, true]},
                           {"target": "/A", "component": "Node", "method": "Reward", "args": [20, false]}]}}]}]})";
  DataStore local(tmp);
  ASSERT_EQ(local.Attach(engine), "");
  ASSERT_EQ(engine.LoadSceneNow("Multi"), "");
  auto* n = engine.FindPath("/A")->GetComponent<Node>();
  n->onHit.Invoke();
  // 500 added for true, then 20 taken away for false: 0 + 500 - 20 = 480.
  EXPECT_EQ(n->total, 480);
  const MethodInfo* m = n->type()->FindMethodArgs("Reward", {Arg(1), Arg(true)});
  ASSERT_NE(m, nullptr);
  // The whole argument list has to fit: Reward takes two, so a list of one finds no method even
  // though its int matches the first parameter.
  EXPECT_EQ(n->type()->FindMethodArgs("Reward", {Arg(1)}), nullptr);
  EXPECT_EQ(n->type()->FindMethod("Reward", Arg(1)), nullptr) << "a one-argument call does not fit";
}

TEST_F(Data, SceneNamesAreNotPaths) {
  EXPECT_NE(engine.LoadSceneNow("../scenes/Arena").find("not a scene name"), std::string::npos);
  // Broken is listed although it cannot be loaded: having a name here says nothing about whether
  // the content is good.
  EXPECT_EQ(store.SceneNames(), (std::vector<std::string>{"Arena", "Broken"}));
  EXPECT_EQ(engine.buildList(), (std::vector<std::string>{"Arena", "Broken"}));
}
