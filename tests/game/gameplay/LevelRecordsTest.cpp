/*
 * Checks the components that keep a level's record and those that react to its start, progress and
 * end. Task starts the shared world in the open world and replaces the first task's stages with
 * the ones a test wants, then kills are reported one call at a time. The other tests put a single
 * component on an inactive object, fill its fields and activate it, because these components do
 * their work on waking. The trigger components are called directly with a collider.
 */
#include <gtest/gtest.h>

#include "GameplayWorld.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/Checkpoint.h"
#include "game/gameplay/CounnterEffect.h"
#include "game/gameplay/CurrentLevelHideandSeek.h"
#include "game/gameplay/LevelUp.h"
#include "game/gameplay/ShowOpwnWorldTask.h"
#include "game/gameplay/levelcompleteenemyhide.h"

using namespace ish;
using namespace ish::test;

namespace {

// An open-world task with its own stages. The cp array has three slots and the world builds three
// checkpoints per task, so ask for at most three.
struct Task {
  GameplayWorld w;
  LevelStatistics* mg = nullptr;
  GameObject* cp[3] = {};
  Task(std::vector<int> kills, int checkpoints) {
    w.StartIn(2, 0);
    mg = w.gm->LevelMg.get();
    // The world has already started the task with its own stages, so these are replaced first and
    // StartCheckpoint then begins again from them.
    mg->NumberOfEnemies = std::move(kills);
    mg->NumberOfCheckpoints = checkpoints;
    // Shrinking keeps the first checkpoints and drops the rest.
    mg->Checkpoints.resize(checkpoints);
    for (int i = 0; i < checkpoints; ++i) cp[i] = mg->Checkpoints[i].get();
    mg->StartCheckpoint();
  }
  // Reads the stored total directly, so it shows what was really paid out.
  int Coins() { return w.prefs.GetInt("totalGolds"); }
  int Finished() { return w.prefs.GetInt("totalLevel"); }
};

TEST(LevelStatistics, StagesThreeThenOneAdvanceAndPayOnce) {
  Task t({3, 1}, 2);
  EXPECT_TRUE(t.cp[0]->activeSelf());
  t.mg->UpdateKillCount();
  t.mg->UpdateKillCount();
  EXPECT_TRUE(t.cp[0]->activeSelf());
  EXPECT_FALSE(t.cp[1]->activeSelf());
  t.mg->UpdateKillCount();
  EXPECT_FALSE(t.cp[0]->activeSelf());
  EXPECT_TRUE(t.cp[1]->activeSelf());
  // Each stage counts its kills from zero: the third kill closes stage 0 and is not carried over
  // to stage 1.
  EXPECT_EQ(t.mg->EnemyKillCountIterator, 0);
  EXPECT_EQ(t.mg->CurrentEnemyArrayIterator, 1);

  t.mg->UpdateKillCount();
  EXPECT_TRUE(t.cp[1]->activeSelf()) << "the last checkpoint stays visible";
  EXPECT_TRUE(t.mg->IsInvoking("SendWinSignal"));
  t.mg->UpdateKillCount();  // a late kill during the wait counts for nothing
  // The win is paid about 2.5 s after the last kill: nothing at 2.4 s, 500 coins and one finished
  // level at 2.6 s.
  t.w.engine.AdvanceGameSeconds(2.4);
  EXPECT_EQ(t.Coins(), 0);
  t.w.engine.AdvanceGameSeconds(0.2);
  EXPECT_EQ(t.Coins(), 500);
  EXPECT_EQ(t.Finished(), 1);
  // A second signal queued by the late kill would have paid by now and made it 1000.
  t.w.engine.AdvanceGameSeconds(5);
  EXPECT_EQ(t.Coins(), 500);
}

TEST(LevelStatistics, TwoKillsInOneFrameAdvanceOneStageEach) {
  // Every stage needs one kill, so two kills in one frame must close stages 0 and 1 and leave
  // stage 2 open, with no win pending.
  Task t({1, 1, 1}, 3);
  t.mg->UpdateKillCount();
  t.mg->UpdateKillCount();
  EXPECT_EQ(t.mg->CurrentCheckpoint, 2);
  EXPECT_FALSE(t.cp[0]->activeSelf());
  EXPECT_FALSE(t.cp[1]->activeSelf());
  EXPECT_TRUE(t.cp[2]->activeSelf());
  EXPECT_FALSE(t.mg->IsInvoking("SendWinSignal"));
}

TEST(LevelStatistics, MissingStageEntryIsReportedNotRead) {
  // Two checkpoints but only one kill entry: the first kill moves on to stage 1, and the second
  // must log an error and leave the stage where it is.
  Task t({1}, 2);
  t.mg->UpdateKillCount();
  t.mg->UpdateKillCount();  // stage 1 has no entry in NumberOfEnemies
  EXPECT_EQ(t.mg->CurrentCheckpoint, 1);
  EXPECT_GT(t.w.engine.log().ErrorCount(), 0u);
}

TEST(LevelStats, ObjectiveBoxOnlyWhenAskedAndNotInTheOpenWorld) {
  struct Case {
    bool showtext, openworld;
    bool box, taskBox;
  };
  for (Case c : {Case{true, false, true, false}, Case{false, false, false, false}, Case{true, true, false, true},
                 Case{false, true, false, true}}) {
    // Each case gets a fresh world, so a panel opened by one case cannot show up in the next.
    GameplayWorld w;
    w.StartIn(1, 1);  // odd levels of the fixture ask for nothing
    GameObject* lv = w.Obj("Extra", nullptr, false);
    auto* s = lv->AddComponent<LevelStats>();
    s->showtext = c.showtext;
    s->openworld = c.openworld;
    s->message = "Go";
    // Activation wakes the component, and that alone must open the right panel.
    lv->SetActive(true);
    EXPECT_EQ(w.gm->Levelinfopanel->activeSelf(), c.box) << c.showtext << c.openworld;
    EXPECT_EQ(w.gm->openworldinfopanel->activeSelf(), c.taskBox) << c.showtext << c.openworld;
    if (c.taskBox) EXPECT_EQ(w.gm->openworldpaneltext->text, "Go");
  }
}

TEST(LevelStats, FreeModeRaisesTheTargetWhateverTheSceneSays) {
  GameplayWorld w;
  w.StartIn(4, 0);
  // The fixture gave level 0 a target of 1000, which mode 4 replaces.
  EXPECT_EQ(w.gm->levelStats->pointsToWin, 100000);
  EXPECT_EQ(w.gm->levelStats->mode, 4);
}

TEST(LevelUp, ShowsTheLevelJustPlayedThenCountsToTheNext) {
  GameplayWorld w;
  w.StartIn(0, 4);
  GameObject* panel = w.Obj("LevelUpPanel", nullptr, false);
  auto* lu = panel->AddComponent<LevelUp>();
  lu->levelup = w.Obj("Badge", nullptr, false);
  lu->leveluptext = w.TextObj("LevelUpText");
  // The counter sits on the text's own object and later turns the 5 into a 6.
  auto* counter = lu->leveluptext->gameObject()->AddComponent<CounnterEffect>();
  panel->SetActive(true);
  // The stored level index starts at zero, so index 4 is shown as level 5.
  EXPECT_EQ(lu->levelno, 5);
  EXPECT_EQ(lu->leveluptext->text, "5");
  // The badge appears about 2 s after the panel: hidden at 1.9 s, shown at 2.1 s.
  w.engine.AdvanceGameSeconds(1.9);
  EXPECT_FALSE(lu->levelup->activeSelf());
  w.engine.AdvanceGameSeconds(0.2);
  EXPECT_TRUE(lu->levelup->activeSelf());
  w.engine.AdvanceRealSeconds(2);
  EXPECT_EQ(counter->score, 6);
  EXPECT_EQ(lu->leveluptext->text, "6");
}

TEST(CurrentLevelHideandSeek, SwitchesObjectsAndFillsTexts) {
  GameplayWorld w;
  w.StartIn(1, 0);
  GameObject* part = w.Obj("Part", nullptr, false);
  auto* h = part->AddComponent<CurrentLevelHideandSeek>();
  GameObject* gone = w.Obj("Gone");
  GameObject* shown = w.Obj("Shown", nullptr, false);
  h->hide = {gone};
  h->show = {shown};
  h->enemyname = w.TextObj("Name");
  h->name = "Brute";
  h->description = "Heavy";
  h->showdescription = true;
  part->SetActive(true);
  EXPECT_FALSE(gone->activeSelf());
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(h->enemyname->text, "Brute");
}

TEST(ShowOpwnWorldTask, MarkerFollowsTaskFlagAndBossWarns) {
  GameplayWorld w;
  w.StartIn(2, 0);
  GameObject* holder = w.Obj("Stage", nullptr, false);
  auto* s = holder->AddComponent<ShowOpwnWorldTask>();
  // The marker starts visible, so finding it hidden proves that the false task flag was applied.
  s->OpenworldTask = w.Obj("Arrow");
  s->task = false;
  s->boss = true;
  holder->SetActive(true);
  EXPECT_FALSE(s->OpenworldTask->activeSelf());
  EXPECT_TRUE(w.gm->bosscoming->activeSelf());
}

TEST(levelcompleteenemyhide, HidesOnlyEnemiesAndEnemyBullets) {
  GameplayWorld w;
  w.StartIn(1, 0);
  auto* hurdle = w.Obj("Hurdle")->AddComponent<levelcompleteenemyhide>();
  for (const char* tag : {"Enemy", "FlyingBullet", "Player", "TrafficCar", "Untagged"}) {
    GameObject* g = w.Obj(std::string("Visitor") + tag);
    g->tag = tag;
    // The handler is called directly, without a physics step, so the tag alone decides the
    // outcome.
    hurdle->OnTriggerEnter(*g->AddComponent<SphereCollider>());
    bool hides = std::string(tag) == "Enemy" || std::string(tag) == "FlyingBullet";
    EXPECT_EQ(g->activeSelf(), !hides) << tag;
  }
}

TEST(Checkpoint, EveryEntryLogsAndRaisesItsEvent) {
  GameplayWorld w;
  w.StartIn(1, 0);
  auto* cp = w.Obj("Checkpoint")->AddComponent<Checkpoint>();
  int raised = 0;
  cp->CheckpointActivated.AddListener([&] { ++raised; });
  GameObject* visitor = w.Obj("Anything");
  auto* col = visitor->AddComponent<SphereCollider>();
  cp->OnTriggerEnter(*col);
  // The same collider enters twice, as there must be no once-only guard here.
  cp->OnTriggerEnter(*col);
  EXPECT_EQ(raised, 2);
  int activates = 0;
  // The comparison adds 1 for each line that is exactly this text.
  for (auto& l : w.engine.log().Lines()) activates += l.text == "Activate";
  EXPECT_EQ(activates, 2);
}

}  // namespace
