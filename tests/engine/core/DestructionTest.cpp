// Destruction: nothing of a doomed object is called after Destroy is asked, and the teardown
// walk survives hooks that move, make or restart things under the dying object.
#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"

using namespace ish;
using namespace ish::test;

namespace {

using S = std::vector<std::string>;

// Destroys its own object the moment it is created, like a duplicate singleton.
class SelfDestroyer : public Component {
 public:
  void Awake() override {
    Journal().push_back("dup.Awake");
    engine().Destroy(gameObject());
  }
  void OnEnable() override { Journal().push_back("dup.OnEnable"); }
  void Start() override { Journal().push_back("dup.Start"); }
  void Update() override { Journal().push_back("dup.Update"); }
  void Tick() { Journal().push_back("dup.Tick"); }
  void OnDestroy() override { Journal().push_back("dup.OnDestroy"); }
  static void Bind(TypeBuilder<SelfDestroyer>& b) { b.Method("Tick", &SelfDestroyer::Tick); }
};
ISH_COMPONENT(SelfDestroyer)

// Starts a routine while it is being destroyed.
class LastWords : public Component {
 public:
  int* resumed = nullptr;
  Routine Linger(int* out) {
    co_await NextFrame();
    ++*out;
  }
  void OnDestroy() override { StartCoroutine(Linger(resumed)); }
  static void Bind(TypeBuilder<LastWords>&) {}
};
ISH_COMPONENT(LastWords)

// Leaves its dying parent, or makes a new child under it, in its OnDisable.
class Runaway : public Component {
 public:
  Ref<GameObject> refuge;
  bool spawn = false;
  void OnDisable() override {
    if (refuge) transform().SetParent(&refuge->transform());
    if (spawn) engine().CreateObject("Late", gameObject()->parent())->AddComponent<Probe>()->label = "late";
  }
  static void Bind(TypeBuilder<Runaway>&) {}
};
ISH_COMPONENT(Runaway)

class Destruction : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    engine.SetSceneLoader([this](const std::string& name, Scene& staging) -> std::string {
      engine.CreateObjectIn(staging, name)->AddComponent<SelfDestroyer>();
      return {};
    });
  }
  Probe* AddProbe(GameObject* g, const std::string& label, bool logUpdates = false) {
    auto* p = g->AddComponent<Probe>();
    p->label = label;
    p->logUpdates = logUpdates;
    return p;
  }
  Engine engine{EngineConfig{.echoLog = false}};
};

}  // namespace

// Asked in Awake while a scene comes up, between frames or inside the frame's scene switch:
// the doomed copy is enabled, started, updated and called by name never.
TEST_F(Destruction, DestroyAskedWhileASceneLoadsGivesNoFurtherCalls) {
  ASSERT_EQ(engine.LoadSceneNow("Dup"), "");
  EXPECT_EQ(Take(), (S{"dup.Awake", "dup.OnDestroy"})) << "gone before any frame runs";
  EXPECT_EQ(engine.FindPath("/Dup"), nullptr);

  engine.LoadScene("Dup");
  engine.Frame();  // switches in step 10
  EXPECT_EQ(Take(), (S{"dup.Awake", "dup.OnDestroy"}));
  engine.Step(2);
  EXPECT_EQ(Take(), S{});
}

TEST_F(Destruction, DoomedObjectAnswersButIsCalledNoMore) {
  GameObject* g = engine.CreateObject("G");
  GameObject* child = engine.CreateObject("Child", g);
  Probe* p = AddProbe(g, "g", true);
  Probe* c = AddProbe(child, "c", true);
  p->InvokeRepeating("Fire", 0, 0.01);
  engine.Frame();
  Take();
  engine.Destroy(g);
  EXPECT_EQ(g->GetComponent<Probe>(), p);
  EXPECT_EQ(child->GetComponent<Probe>(), c);
  EXPECT_TRUE(p->destroyAsked());
  EXPECT_TRUE(c->destroyAsked()) << "children go with it";
  engine.Frame();  // p is freed now: what it did is read from the journal
  const S calls = Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "g.Fire"), 0) << "its delayed calls are not called either";
  EXPECT_EQ(calls, (S{"c.OnDisable", "c.OnDestroy", "g.OnDisable", "g.OnDestroy"}));

  // A child moved away from a doomed parent before it goes is no longer doomed.
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B", a);
  AddProbe(b, "b");
  engine.Frame();
  Take();
  Ref<GameObject> oldParent(a);
  engine.Destroy(a);
  b->transform().SetParent(nullptr);
  EXPECT_FALSE(b->destroyAsked());
  engine.Frame();
  EXPECT_FALSE(oldParent);
  EXPECT_EQ(Take(), S{}) << "the moved child is neither disabled nor destroyed";
  EXPECT_TRUE(b->GetComponent<Probe>()->isActiveAndEnabled());
}

// Asked during a pass, by a component that runs earlier in it: the doomed ones later in the
// same pass are skipped, and a child moved out of a doomed parent runs again.
TEST_F(Destruction, DoomedDuringAPassIsSkippedInThatPass) {
  class Killer : public Component {
   public:
    Ref<Component> component;
    Ref<GameObject> object;
    Ref<GameObject> rescue;
    void Update() override {
      engine().Destroy(component.get());
      engine().Destroy(object.get());
      if (GameObject* r = rescue.get()) r->transform().SetParent(nullptr);
    }
  };
  auto* killer = engine.CreateObject("K")->AddComponent<Killer>();
  Probe* victim = AddProbe(engine.CreateObject("V"), "v", true);
  GameObject* parent = engine.CreateObject("P");
  AddProbe(parent, "p", true);
  AddProbe(engine.CreateObject("Kept", parent), "kept", true);
  GameObject* moved = engine.CreateObject("Moved", parent);
  AddProbe(moved, "moved", true);
  engine.Frame();
  S j = Take();
  ASSERT_EQ(std::count(j.begin(), j.end(), "v.Update"), 1);
  ASSERT_EQ(std::count(j.begin(), j.end(), "kept.Update"), 1);
  killer->component = victim;
  killer->object = parent;
  killer->rescue = moved;
  engine.Frame();
  j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "v.Update"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "p.Update"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "kept.Update"), 0) << "a child goes with its parent";
  EXPECT_EQ(std::count(j.begin(), j.end(), "moved.Update"), 1) << "no child of it when its turn came";
  EXPECT_EQ(std::count(j.begin(), j.end(), "moved.LateUpdate"), 1);

  // Its parent doomed before the frame, moved out by a component earlier in the pass: it runs.
  GameObject* parent2 = engine.CreateObject("P2");
  GameObject* child2 = engine.CreateObject("C2", parent2);
  AddProbe(child2, "c2", true);
  killer->component = nullptr;
  killer->object = nullptr;
  killer->rescue = nullptr;
  engine.Frame();
  Take();
  killer->rescue = child2;
  engine.Destroy(parent2);
  engine.Frame();
  j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "c2.Update"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "c2.LateUpdate"), 1);
}

// Children first, then the parent; each object's components hear OnDisable before any of them
// hears OnDestroy.
TEST_F(Destruction, OrderUnderAParent) {
  GameObject* root = engine.CreateObject("Root");
  GameObject* kid1 = engine.CreateObject("Kid1", root);
  GameObject* kid2 = engine.CreateObject("Kid2", root);
  GameObject* grandkid = engine.CreateObject("Grandkid", kid1);
  AddProbe(root, "root");
  AddProbe(root, "root2");
  AddProbe(kid1, "kid1");
  AddProbe(kid2, "kid2");
  AddProbe(grandkid, "grandkid");
  Take();
  Ref<GameObject> watch(grandkid);
  engine.Destroy(root);
  engine.Frame();
  EXPECT_EQ(Take(), (S{"grandkid.OnDisable", "grandkid.OnDestroy", "kid1.OnDisable", "kid1.OnDestroy",
                       "kid2.OnDisable", "kid2.OnDestroy", "root.OnDisable", "root2.OnDisable",
                       "root.OnDestroy", "root2.OnDestroy"}));
  EXPECT_FALSE(watch);
}

TEST_F(Destruction, RoutineStartedInOnDestroyDoesNotOutliveItsComponent) {
  int resumed = 0;
  GameObject* g = engine.CreateObject("G");
  g->AddComponent<LastWords>()->resumed = &resumed;
  engine.Destroy(g);
  engine.Step(3);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

TEST_F(Destruction, TeardownSurvivesHooksThatMoveOrMakeObjectsUnderTheDyingParent) {
  GameObject* refuge = engine.CreateObject("Refuge");
  GameObject* parent = engine.CreateObject("Parent");
  for (int i = 0; i < 4; ++i) {
    GameObject* kid = engine.CreateObject("Kid" + std::to_string(i), parent);
    auto* r = kid->AddComponent<Runaway>();
    r->refuge = refuge;
    r->spawn = i == 1;
    AddProbe(kid, "kid" + std::to_string(i));
  }
  Take();
  Ref<GameObject> watch(parent);
  engine.Destroy(parent);
  engine.Frame();
  EXPECT_FALSE(watch);
  EXPECT_EQ(refuge->transform().childCount(), 0) << "a dying child stays in the dying tree";
  EXPECT_TRUE(engine.FindAllNamed("Late").empty()) << "a child made during the walk goes too";
  S j = Take();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::count(j.begin(), j.end(), "kid" + std::to_string(i) + ".OnDestroy"), 1);
  engine.Step(2);  // nothing left pointing at freed objects
}
