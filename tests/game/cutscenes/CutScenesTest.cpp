/*
 * Plays cut-scenes in a small gameplay world and checks when shots change, what is hidden
 * meanwhile and what comes back at the end. Watch puts an open-world task into play with the HUD
 * hidden; Make fills a scene while it is inactive and then activates it, which starts its timing.
 * When an open-world scene ends it counts as a kill, which moves CurrentEnemyArrayIterator on by
 * one. Tests read t0 before making the scene and sample just before and just after each expected
 * change. The last test leaves scenes aside and checks the bullet fired by an animation event.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/Rigidbody.h"
#include "game/cutscenes/AnimEvent.h"
#include "game/cutscenes/CutScene.h"
#include "game/cutscenes/CutScene1.h"
#include "game/cutscenes/CutScene4.h"
#include "game/cutscenes/CutScene5.h"
#include "game/cutscenes/CutSceneCue.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace ish;
using namespace ish::test;

namespace {

// An open-world task whose first stage is watching a scene (one "kill"), with the HUD hidden
// by the call as it is when play starts.
struct Watch {
  GameplayWorld w;
  GameObject* hud = nullptr;
  GameObject* controls = nullptr;
  GameObject* backdrop = nullptr;
  LevelStatistics* mg = nullptr;

  explicit Watch(int mode = 2) {
    w.StartIn(mode, 0);
    if (mode == 2) w.gm->ShowLevel();  // the call answered: the task is in play
    hud = w.Obj("HudCanvas");
    w.ui->hidecanvas = {hud};
    // Hidden here so that a HUD found showing later can only have been brought back by the scene's
    // end.
    w.ui->SetHudVisible(false);
    controls = w.Obj("Controls");
    backdrop = w.Obj("Backdrop");
    mg = w.gm->LevelMg.get();
    if (mg) {
      // One kill fills a stage, so a single watched scene takes the iterator from 0 to 1. The
      // counts are in place before StartCheckpoint opens the first stage.
      mg->NumberOfEnemies = {1, 1, 1};
      mg->StartCheckpoint();
    }
  }
  GameObject* player() { return w.gm->activePlayer.get(); }
  // The scene object, made inactive, filled by `fill`, then shown as task logic would.
  template <class T, class F>
  T* Make(F fill) {
    // Activation starts the scene at once, so whatever it reads must be set by then; fill runs
    // after the shared fields and can replace them.
    GameObject* g = w.Obj("CutScene", nullptr, false);
    T* c = g->AddComponent<T>();
    c->hidecanVas = {controls};
    c->OffBG = backdrop;
    fill(*c);
    g->SetActive(true);
    return c;
  }
  // Takes a moment on the game clock, not a span, so successive calls in a test must go forward in
  // time.
  void Until(double t) { w.engine.AdvanceGameSeconds(t - w.engine.time().time); }
};

std::vector<Ref<GameObject>> Objs(GameplayWorld& w, const char* prefix, int n) {
  std::vector<Ref<GameObject>> out;
  // Made inactive, so an object found active later was switched on by the scene. Prefix "Cam" with
  // n = 4 gives Cam0 to Cam3.
  for (int i = 0; i < n; ++i) out.emplace_back(w.Obj(prefix + std::to_string(i), nullptr, false));
  return out;
}

TEST(CutScene4, CamerasCutAtTheirWaitsAndTheSceneEndsAtFourSeconds) {
  Watch s;
  const double t0 = s.w.engine.time().time;
  CutScene4* c = s.Make<CutScene4>([&](CutScene4& cs) {
    cs._Scene = Objs(s.w, "Set", 1);
    cs.Cam = Objs(s.w, "Cam", 4);
    // The waits add up: camera 2 comes on at 1 + 1 = 2 s, camera 3 at 3 s, and the scene ends at 4
    // s.
    cs.time = {1, 1, 1, 1};
  });
  auto cam = [&](int i) { return c->Cam[i]->activeSelf(); };
  // No frame has run since Make, so the first shot and the hiding must come from the activation
  // itself.
  EXPECT_TRUE(c->_Scene[0]->activeSelf());
  EXPECT_TRUE(cam(0));
  EXPECT_FALSE(s.player()->activeSelf());
  EXPECT_FALSE(s.controls->activeSelf());
  EXPECT_FALSE(s.backdrop->activeSelf());

  s.Until(t0 + 1.95);
  EXPECT_TRUE(cam(1));
  EXPECT_FALSE(cam(2));
  s.Until(t0 + 2.05);
  EXPECT_TRUE(cam(2));
  s.Until(t0 + 2.95);
  EXPECT_TRUE(cam(2));
  EXPECT_FALSE(cam(3));
  s.Until(t0 + 3.05);
  EXPECT_FALSE(cam(2));
  EXPECT_TRUE(cam(3));
  s.Until(t0 + 3.95);
  EXPECT_FALSE(s.player()->activeSelf());
  EXPECT_EQ(s.mg->CurrentEnemyArrayIterator, 0);

  s.Until(t0 + 4.05);
  EXPECT_EQ(s.mg->CurrentEnemyArrayIterator, 1) << "watching counted as the stage's kill";
  EXPECT_TRUE(s.player()->activeSelf());
  EXPECT_TRUE(s.controls->activeSelf());
  EXPECT_TRUE(s.backdrop->activeSelf());
  EXPECT_TRUE(s.hud->activeSelf()) << "the HUD the call hid comes back";
  EXPECT_TRUE(cam(3)) << "the last shot stays as it was left";
}

TEST(CutScene1, NineShotsOfTwoSecondsShowNineSubtitlesInEighteenSeconds) {
  Watch s;
  const double t0 = s.w.engine.time().time;
  GameObject* box = s.w.Obj("SceneSubtitles", nullptr, false);
  CutScene1* c = s.Make<CutScene1>([&](CutScene1& cs) {
    cs._Scene = Objs(s.w, "Shot", 9);
    cs.time = std::vector<float>(9, 2.0f);
    cs.dialoguee = {"a", "b", "c", "d", "e", "f", "g", "h"};  // the ninth is missing
    cs.cutdialogue = box;
    cs.cutsceneText = s.w.TextObj("SceneSubtitleText");
  });
  std::vector<std::string> seen{c->cutsceneText->text};
  std::set<int> shotsSeen{0};
  EXPECT_TRUE(box->activeSelf());
  // The player's return marks the end of the scene; the 30 s limit stops the loop if that never
  // happens.
  while (s.player() && !s.player()->activeSelf() && s.w.engine.time().time < t0 + 30) {
    s.w.engine.Frame();
    // A line is recorded when it changes. The second condition covers the ninth shot, which has no
    // line: with eight seen and shot 8 up, the text is recorded even if unchanged, so a leftover
    // "h" would be listed twice and fail against the expected "".
    if (c->cutsceneText->text != seen.back() || (seen.size() == 8 && c->_Scene[8]->activeSelf() && seen.size() < 9))
      seen.push_back(c->cutsceneText->text);
    for (int k = 0; k < 9; ++k)
      if (c->_Scene[k]->activeSelf()) {
        shotsSeen.insert(k);
        for (int j = 0; j < 9; ++j) EXPECT_TRUE(j == k || !c->_Scene[j]->activeSelf()) << "one shot at a time";
      }
  }
  // Nine shots of 2 s make 18 s; the tolerance leaves room for the end falling between two frames.
  EXPECT_NEAR(s.w.engine.time().time - t0, 18.0, 0.05);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", ""}));
  EXPECT_EQ(shotsSeen.size(), 9u);
  for (auto& shot : c->_Scene) EXPECT_FALSE(shot->activeSelf());
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(s.mg->CurrentEnemyArrayIterator, 1);
}

// Subtitles placed in shots: one as its camera comes on, one later in the shot, and a late
// one in a shot cut short, which never shows.
TEST(CutSceneCue, SaysItsLineWhenItsShotComesOnOrLaterAndNotAfterTheShotIsGone) {
  Watch s;
  GameManager& gm = *s.w.gm;
  auto cue = [&](const char* name, float delay, const char* line) {
    GameObject* shot = s.w.Obj(name, nullptr, false);
    auto* c = shot->AddComponent<CutSceneCue>();
    c->delay = delay;
    BoundCall call;
    call.target = gm.gameObject();
    call.component = "GameManager";
    call.method = "Cutscenemessage";
    call.arg = Arg(line);
    c->calls.calls.push_back(call);
    return shot;
  };
  GameObject* wide = cue("Wide", 0, "At once");
  GameObject* close = cue("Close", 1.5f, "Later");
  GameObject* cut = cue("Cut", 2, "Never");
  // A delay of 0 speaks inside SetActive, so the line is checked before any frame runs.
  wide->SetActive(true);
  EXPECT_EQ(gm.cutscenetext->text, "At once");
  EXPECT_TRUE(gm.cutscenedialogue->activeSelf());
  close->SetActive(true);
  cut->SetActive(true);
  s.w.engine.AdvanceGameSeconds(1.4);
  EXPECT_EQ(gm.cutscenetext->text, "At once");
  // Switched off at 1.4 s, with 0.6 s of its delay left. The next steps reach 1.6 s, past the 1.5
  // s cue, and then 2.6 s, past the moment this one would have spoken.
  cut->SetActive(false);
  s.w.engine.AdvanceGameSeconds(0.2);
  EXPECT_EQ(gm.cutscenetext->text, "Later");
  s.w.engine.AdvanceGameSeconds(1);
  EXPECT_EQ(gm.cutscenetext->text, "Later") << "the cut shot took its cue with it";
}

TEST(CutScene5, HidesThePlayerForItsTimeThenCountsOnce) {
  Watch s;
  const double t0 = s.w.engine.time().time;
  s.Make<CutScene5>([](CutScene5& c) { c.time = {5}; });
  s.Until(t0 + 4.95);
  EXPECT_FALSE(s.player()->activeSelf());
  s.Until(t0 + 5.05);
  EXPECT_TRUE(s.player()->activeSelf());
  EXPECT_EQ(s.mg->CurrentEnemyArrayIterator, 1);
  // The next stage also needs just one kill, so a second count in these three seconds would show
  // as 2.
  s.Until(t0 + 8);
  EXPECT_EQ(s.mg->CurrentEnemyArrayIterator, 1);
}

TEST(CutScene, OutsideTheOpenWorldTheEndStepRunsAndCountsNothing) {
  // Mode 0 has no open-world task, so LevelMg is null and the scene's end has nothing to count
  // towards.
  Watch s(/*mode=*/0);
  ASSERT_EQ(s.mg, nullptr);
  // Opened beforehand, so finding it closed later proves that the end step ran.
  s.w.gm->cutscenedialogue->SetActive(true);
  const double t0 = s.w.engine.time().time;
  CutScene* c = s.Make<CutScene>([&](CutScene& cs) { cs._Scene = s.w.Obj("OneSet", nullptr, false); });
  EXPECT_TRUE(s.controls->activeSelf()) << "the plain scene hides only the player";
  EXPECT_FALSE(s.player()->activeSelf());
  s.Until(t0 + 0.15);
  EXPECT_TRUE(s.player()->activeSelf());
  EXPECT_TRUE(s.hud->activeSelf());
  EXPECT_FALSE(s.w.gm->cutscenedialogue->activeSelf());
  EXPECT_TRUE(c->_Scene->activeSelf()) << "the set stays up until falseScene";
  c->falseScene();
  EXPECT_FALSE(c->_Scene->activeSelf());
  EXPECT_EQ(s.w.engine.log().ErrorCount(), 0u);
}

TEST(CutScenes, ASceneThatStartsTheNextStagesSceneLeavesThePlayerOutOfPlay) {
  Watch s;
  // Stage 1's checkpoint holds a second scene; it starts the moment the first one is counted.
  GameObject* next = s.w.Obj("NextScene", s.mg->Checkpoints[1].get());
  // This object is active itself and only its checkpoint holds it back, so opening stage 1 starts
  // the scene without a further call.
  auto* second = next->AddComponent<CutScene5>();
  second->time = {3};
  second->hidecanVas = {s.controls};
  const double t0 = s.w.engine.time().time;
  s.Make<CutScene5>([](CutScene5& c) { c.time = {1}; });
  // The first scene ends at 1 s, and counting it starts the second within the same step. Giving
  // back the player and controls after that count would undo what the second scene has just
  // hidden.
  s.Until(t0 + 1.1);
  EXPECT_EQ(s.mg->CurrentEnemyArrayIterator, 1);
  EXPECT_FALSE(s.player()->activeSelf()) << "the second scene runs";
  EXPECT_FALSE(s.controls->activeSelf());
  // The second scene starts at about 1 s and lasts 3 s, so it is over by 4.1 s and has filled the
  // second stage.
  s.Until(t0 + 4.1);
  EXPECT_TRUE(s.player()->activeSelf());
  EXPECT_EQ(s.mg->CurrentEnemyArrayIterator, 2);
}

TEST(AnimEvent, EnemyShootFiresAlongTheSpawnPointOnlyWhenThereIsOne) {
  GameplayWorld w;
  GameObject* shooter = w.Obj("Shooter");
  auto* ev = shooter->AddComponent<AnimEvent>();
  GameObject* bullet = w.Obj("Bullet", nullptr, false);
  bullet->AddComponent<Rigidbody>();
  ev->bulletParticle = bullet;
  ev->bulletSpeed = 40;
  ev->EnemyShoot();
  EXPECT_EQ(w.engine.FindAllNamed("Bullet").size(), 1u) << "no spawn point: nothing happens";

  GameObject* muzzle = w.Obj("Muzzle");
  muzzle->transform().localPosition = {1, 2, 3};
  // A quarter turn about y points forward along +x, so a speed of 40 must appear wholly in v.x,
  // with v.z at 0.
  muzzle->transform().localRotation = Quat::Euler(0, 90, 0);
  ev->bulletSpawnPoint = muzzle;
  ev->EnemyShoot();
  auto all = w.engine.FindAllNamed("Bullet");
  ASSERT_EQ(all.size(), 2u);
  // The shot is a copy with the template's name, and the search order is not relied on, so the one
  // that is not the template is picked.
  GameObject* shot = all[0] == bullet ? all[1] : all[0];
  EXPECT_NEAR(Distance(shot->transform().position(), {1, 2, 3}), 0, 1e-4f);
  Vec3 v = shot->GetComponent<Rigidbody>()->velocity;
  EXPECT_NEAR(v.x, 40, 1e-3f);
  EXPECT_NEAR(v.z, 0, 1e-3f);
}

}  // namespace
