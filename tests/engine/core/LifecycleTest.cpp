/*
 * Drives a real engine frame by frame and checks which component hooks ran, in what order and in
 * which frame. Probes write "label.Hook" entries to a journal shared with the tests, and Take
 * hands back what was written since the previous Take, so a bare Take() throws away setup noise
 * before the part under test. Small components local to a test act from inside Update, where the
 * timing of a change within the pass matters. Objects made or changed between frames show their
 * Start and update hooks only once a frame runs.
 */
#include <gtest/gtest.h>

#include "Probe.h"

using namespace ish;
using namespace ish::test;

namespace {
class Lifecycle : public ::testing::Test {
 protected:
  // The journal is reached through a free function and is no part of the fixture, so entries left
  // by an earlier test would otherwise show up in this one.
  void SetUp() override { Journal().clear(); }
  Engine engine{EngineConfig{.echoLog = false}};
};

// The label is set after AddComponent returns. On an active object Awake and OnEnable have run by
// then and are logged under the default "p"; on an inactive one they come later and carry the
// given label. With logUpdates false the per-frame hooks stay out of the journal.
Probe* AddProbe(GameObject* g, const std::string& label, bool logUpdates = false) {
  auto* p = g->AddComponent<Probe>();
  p->label = label;
  p->logUpdates = logUpdates;
  return p;
}
}  // namespace

TEST_F(Lifecycle, HooksRunInOrderAcrossFrames) {
  engine.time().fixedDeltaTime = 0.02f;
  GameObject* g = engine.CreateObject("A");
  Take();  // AddComponent on an active object awakes and enables at once
  auto* p = g->AddComponent<Probe>();
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  p->label = "a";

  // The step is owed but gives no FixedUpdate: physics steps come before the Start calls within a
  // frame, and the probe has not started yet.
  engine.Frame(0.02f);  // exactly one physics step owed
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}))
      << "a component never gets a physics step before its Start";
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));

  engine.Destroy(g);
  EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
  EXPECT_TRUE(g->GetComponent<Probe>()) << "a doomed object still answers";
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}))
      << "asked between frames, the destruction gives no more calls before it lands";
}

TEST_F(Lifecycle, InactiveObjectIsCreatedAtItsFirstActivation) {
  GameObject* parent = engine.CreateObject("Parent");
  // Switched off before the child exists, so the child is never active until the parent is
  // switched on below.
  parent->SetActive(false);
  GameObject* child = engine.CreateObject("Child", parent);
  AddProbe(child, "c");
  EXPECT_TRUE(Take().empty()) << "nothing runs while the parent is off";
  engine.Step(3);
  EXPECT_TRUE(Take().empty());

  parent->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  // No frame runs after the activation, so no Start is expected here either.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake runs once";
}

TEST_F(Lifecycle, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
  GameObject* g = engine.CreateObject("G");
  g->SetActive(false);
  Probe* p = AddProbe(g, "p", true);
  // Disabled while its object is still off, so Awake is yet to come. Awake then follows the
  // object's activation alone, while OnEnable and Start also wait for the component to be enabled.
  p->SetEnabled(false);
  g->SetActive(true);
  engine.Step(2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake"}));
  p->SetEnabled(true);
  engine.Frame();
  auto j = Take();
  // Guards the two indexed reads below; update entries may follow them, since this probe logs its
  // updates.
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "p.OnEnable");
  EXPECT_EQ(j[1], "p.Start");
}

TEST_F(Lifecycle, ObjectMadeDuringAFrameStartsInTheNext) {
  class Spawner : public Component {
   public:
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      GameObject* g = engine().CreateObject("Spawned");
      auto* p = g->AddComponent<Probe>();
      p->label = "s";
    }
  };
  engine.CreateObject("Spawner")->AddComponent<Spawner>();
  engine.Frame();  // the spawner starts and makes the probe in its first Update
  auto j = Take();
  EXPECT_EQ(j, (std::vector<std::string>{"p.Awake", "p.OnEnable"})) << "no Start or Update in its own frame";
  engine.Frame();
  j = Take();
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(j[0], "s.Start");
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
  struct Case {
    float frame;
    float scale;
    int frames;
    int steps;
  };
  // With steps of 0.02 s: 0.1 s gives 5, sixty frames of 1/60 s make 1 s and give 50, scale 0
  // gives none, and two frames of 0.1 s at half speed give 5 again. The 2 s frame would owe 100
  // steps but is cut to the longest frame allowed, which leaves 16.
  for (Case c : {Case{0.1f, 1.0f, 1, 5}, Case{1.0f / 60, 1.0f, 60, 50}, Case{0.1f, 0.0f, 10, 0},
                 Case{0.1f, 0.5f, 2, 5}, Case{2.0f, 1.0f, 1, 16}}) {
    // A new engine for each case, so no unspent step time or scale carries over from the one
    // before.
    Engine e{EngineConfig{.echoLog = false}};
    class Counter : public Component {
     public:
      int n = 0;
      void FixedUpdate() override { ++n; }
    };
    auto* k = e.CreateObject("K")->AddComponent<Counter>();
    // A frame of zero length starts the counter without owing any step. Otherwise the first
    // measured frame's steps would pass before Start and go uncounted.
    e.Frame(0.0f);  // Start
    e.time().timeScale = c.scale;
    for (int i = 0; i < c.frames; ++i) e.Frame(c.frame);
    EXPECT_EQ(k->n, c.steps) << "frame " << c.frame << " scale " << c.scale << " x" << c.frames;
  }
}

TEST_F(Lifecycle, HandlesReadNullAfterDestructionAndDelayCountsGameTime) {
  GameObject* g = engine.CreateObject("G");
  GameObject* child = engine.CreateObject("Child", g);
  Probe* p = AddProbe(child, "c");
  Ref<GameObject> rg(g), rc(child);
  Ref<Probe> rp(p);
  engine.Destroy(g, 1.0);
  engine.AdvanceGameSeconds(0.9);
  EXPECT_TRUE(rg && rc && rp);
  engine.time().timeScale = 0;
  // 0.9 s of the 1 s delay are used up; these 200 frames add no game time, so the remaining 0.1 s
  // is still to run. The 0.2 s afterwards goes past it.
  engine.Step(200);
  EXPECT_TRUE(rg) << "a delayed destruction waits in game time";
  engine.time().timeScale = 1;
  engine.AdvanceGameSeconds(0.2);
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rc) << "children go with their parent";
  EXPECT_FALSE(rp);
  EXPECT_EQ(rp.get(), nullptr);
}

// A component out of the Update pass keeps its other hooks; switched back on by one earlier in
// the pass, it runs in that same pass; being switched off and on again leaves it out.
TEST_F(Lifecycle, AComponentLeftOutOfUpdatesKeepsItsOtherHooks) {
  class Waker : public Component {
   public:
    Ref<Component> sleeper;
    void Update() override {
      // Does nothing until the test sets the handle, which lets the first two frames show the
      // probe left out of updates.
      if (Component* c = sleeper.get()) c->SetUpdating(true);
    }
  };
  engine.time().fixedDeltaTime = 0.02f;
  // Created before the probe, so its Update comes earlier in the pass.
  auto* waker = engine.CreateObject("W")->AddComponent<Waker>();
  Probe* p = AddProbe(engine.CreateObject("P"), "p", true);
  p->SetUpdating(false);
  EXPECT_FALSE(p->updating());
  EXPECT_TRUE(p->isActiveAndEnabled());
  Take();
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Start", "p.LateUpdate"}));
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.FixedUpdate", "p.LateUpdate"}));
  waker->sleeper = p;
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.FixedUpdate", "p.Update", "p.LateUpdate"}));

  Probe* fresh = AddProbe(engine.CreateObject("Q"), "q", true);
  fresh->SetUpdating(false);
  Take();
  fresh->SetEnabled(false);
  fresh->SetEnabled(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"q.OnDisable", "q.OnEnable"}));
  engine.Frame(0.02f);
  // The waker still switches p on each frame, so p updates. The new probe has no FixedUpdate
  // because it had not started when the steps ran.
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.FixedUpdate", "q.Start", "p.Update", "p.LateUpdate", "q.LateUpdate"}))
      << "switched off and on again, it is still left out of the Update pass";
}

TEST_F(Lifecycle, DestroyedObjectStillAnswersDuringTheFrame) {
  class Killer : public Component {
   public:
    Ref<GameObject> victim;
    bool sawAlive = false;
    void Update() override {
      // In the second frame the victim is gone and the handle reads null. Without this return,
      // sawAlive would be overwritten with false.
      if (!victim) return;
      engine().Destroy(victim.get());
      sawAlive = victim && victim->GetComponent<Probe>() != nullptr;
    }
  };
  GameObject* v = engine.CreateObject("V");
  AddProbe(v, "v");
  auto* k = engine.CreateObject("K")->AddComponent<Killer>();
  k->victim = v;
  engine.Step(2);
  EXPECT_TRUE(k->sawAlive);
  EXPECT_FALSE(k->victim);
}

TEST_F(Lifecycle, SendMessageReachesEveryReceiverAndReportsMissingOnes) {
  GameObject* g = engine.CreateObject("G");
  AddProbe(g, "a");
  AddProbe(g, "b");
  Take();
  g->SendMessage("Hit", Arg(7));
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Hit 7", "b.Hit 7"}));
  // Errors are counted from here, so the checks below see only what these messages add. The last
  // argument decides whether a message without a receiver is logged as an error.
  size_t errors = engine.log().ErrorCount();
  g->SendMessage("Nope", Arg{}, false);
  EXPECT_EQ(engine.log().ErrorCount(), errors);
  g->SendMessage("Nope", Arg{}, true);
  EXPECT_EQ(engine.log().ErrorCount(), errors + 1);
  g->SendMessage("Hit", Arg("text"), true);  // wrong argument kind: no receiver
  EXPECT_EQ(engine.log().ErrorCount(), errors + 2);
  g->SendMessage("Fire", Arg(3), true);  // a method without a parameter takes any message
  // Also shows that the "text" message called neither probe, as no Hit entry is left in the
  // journal.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Fire", "b.Fire"}));
  EXPECT_EQ(engine.log().ErrorCount(), errors + 2);
}

TEST_F(Lifecycle, InstantiateRemapsReferencesInsideTheCopy) {
  GameObject* outside = engine.CreateObject("Outside");
  GameObject* root = engine.CreateObject("Root");
  GameObject* child = engine.CreateObject("Child", root);
  Probe* rp = AddProbe(root, "r");
  Probe* cp = AddProbe(child, "c");
  rp->target = child;   // inside: remapped
  rp->peer = cp;        // inside component: remapped
  cp->target = outside; // outside: kept
  // A nonzero place for the original shows that the position given to Instantiate replaces it:
  // adding the two would give {6, 2, 3}.
  root->transform().localPosition = {1, 2, 3};
  Take();

  GameObject* copy = engine.Instantiate(root, Vec3{5, 0, 0}, Quat::Identity());
  ASSERT_NE(copy, nullptr);
  auto* crp = copy->GetComponent<Probe>();
  GameObject* cchild = copy->transform().GetChild(0)->gameObject();
  auto* ccp = cchild->GetComponent<Probe>();
  EXPECT_EQ(crp->target.get(), cchild);
  EXPECT_EQ(crp->peer.get(), ccp);
  EXPECT_EQ(ccp->target.get(), outside);
  EXPECT_EQ(crp->label, "r");
  EXPECT_EQ(copy->transform().position(), (Vec3{5, 0, 0}));
  EXPECT_EQ(rp->target.get(), child) << "the original is untouched";
  // The copy's Awake already logs "r" and "c", not the default "p", so the fields are copied
  // before the hooks run.
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable"}));
  engine.Frame();
  auto j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "r.Start"), 2) << "original and copy both start next frame";
}

TEST_F(Lifecycle, HooksThatThrowAreLoggedAndTheFrameGoesOn) {
  class Bad : public Component {
   public:
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Made before the good probe, so its throw comes earlier in the pass and must not end it.
  engine.CreateObject("Bad")->AddComponent<Bad>();
  Probe* p = AddProbe(engine.CreateObject("Good"), "g", true);
  (void)p;
  engine.Step(2);
  EXPECT_GE(engine.log().ErrorCount(), 1u);
  auto j = Take();
  EXPECT_NE(std::find(j.begin(), j.end(), "g.Update"), j.end());
}

namespace {
// Switches other components on and off from its Update.
class Switcher : public Component {
 public:
  // Plain pointers, so the components must live until the next Update. The list is emptied after
  // use, so each switch happens once.
  std::vector<std::pair<Component*, bool>> turns;
  void Update() override {
    for (auto& [c, on] : turns) c->SetEnabled(on);
    turns.clear();
  }
};
}  // namespace

// With components in between (quiet ones), so the switched ones sit in the switcher's stretch of
// the per-step list, at its edges, or further on.
TEST(LifecycleSwitch, SwitchedDuringThePassTheLaterOnesFollowAtOnce) {
  // Counting the switcher as place 0, "off" sits at gap + 1, "back" at 2 * gap + 2 and "fresh"
  // right after. Gaps 61 to 64 therefore put "off" at 62 to 65, and "back" at 124 to 130.
  for (int gap : {0, 61, 62, 63, 64, 130}) {
    SCOPED_TRACE(gap);
    Engine engine{EngineConfig{.echoLog = false}};
    engine.time().fixedDeltaTime = 10.0f;  // no physics steps in these frames
    GameObject* g = engine.CreateObject("G");
    auto* sw = g->AddComponent<Switcher>();
    auto quiet = [&] {
      for (int i = 0; i < gap; ++i) AddProbe(g, "quiet");
    };
    quiet();
    Probe* off = AddProbe(g, "off", true);  // running, switched off before its turn
    quiet();
    Probe* back = AddProbe(g, "back", true);  // started earlier, switched back on before its turn
    Probe* fresh = AddProbe(g, "fresh", true);  // never started: waits for its Start
    // Disabled before the first frame so that it has never started, whereas "back" is disabled
    // after that frame and has.
    fresh->SetEnabled(false);
    engine.Frame();
    back->SetEnabled(false);
    Take();

    sw->turns = {{off, false}, {back, true}, {fresh, true}};
    engine.Frame();
    // "off" loses its update at once and "back" regains its own in the same pass. "fresh" is
    // enabled too late for this frame's Start calls, so it gets no update until the next frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"off.OnDisable", "back.OnEnable", "fresh.OnEnable", "back.Update",
                                                "back.LateUpdate"}));
    engine.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"fresh.Start", "back.Update", "fresh.Update", "back.LateUpdate",
                                                "fresh.LateUpdate"}));
  }
}
