/*
 * Checks the prompts, timed panels and buttons that speak to the player, and the destination that
 * ends an open-world stage. Messages starts the shared world with one HUD object and builds
 * senders that speak when they are shown or hidden. The tests switch a sender on or off, then step
 * the clock to just before and just after a limit. Destination links a trigger to a guiding line
 * and calls the trigger by hand.
 */
#include <gtest/gtest.h>

#include "GameplayWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/AlertMessages.h"
#include "game/gameplay/AutoPathDrawerTavrel.h"
#include "game/gameplay/DelayShowButton.h"
#include "game/gameplay/PromptMessage.h"
#include "game/gameplay/UserMessages.h"
#include "game/gameplay/hideinfopanel.h"
#include "game/gameplay/oneneblecomplete.h"
#include "game/gameplay/particleCollider.h"

using namespace ish;
using namespace ish::test;

namespace {

struct Messages {
  GameplayWorld w;
  GameObject* hud = nullptr;
  Messages() {
    w.StartIn(0, 0);
    hud = w.Obj("HudCanvas");
    // The results screen hides and restores the objects in this list, so one object is enough to
    // stand for the whole HUD.
    w.ui->hidecanvas = {hud};
  }
  bool PromptUp() { return w.gm->messageprompt->activeSelf(); }
  const std::string& PromptText() { return w.gm->messagetext->text; }
  // Builds a sender that is still inactive, so its texts and switches are set before it can speak.
  // Activating it brings the first message, deactivating it the second.
  template <class T>
  T* Sayer(bool onShow, bool onHide) {
    GameObject* g = w.Obj("Sayer", nullptr, false);
    T* m = g->AddComponent<T>();
    m->EnableMessageService = onShow;
    m->DisableMessageService = onHide;
    m->EnableMessage = "Here it comes";
    m->DisableMessage = "It is gone";
    return m;
  }
};

TEST(Messages, PromptAndAlertSayOnShowAndOnHideForTwoAndAHalfSeconds) {
  for (int alert = 0; alert < 2; ++alert) {
    Messages s;
    // Both kinds are handled through their common base, so the same checks run for each.
    MessageService* m = alert ? static_cast<MessageService*>(s.Sayer<AlertMessages>(true, true))
                              : static_cast<MessageService*>(s.Sayer<PromptMessage>(true, true));
    m->gameObject()->SetActive(true);
    EXPECT_TRUE(s.PromptUp());
    EXPECT_EQ(s.PromptText(), "Here it comes");
    s.w.engine.AdvanceGameSeconds(2.6);
    EXPECT_FALSE(s.PromptUp());
    // This message goes up while its sender is being switched off, so it must not depend on the
    // sender staying active.
    m->gameObject()->SetActive(false);
    EXPECT_TRUE(s.PromptUp());
    EXPECT_EQ(s.PromptText(), "It is gone");
    EXPECT_FLOAT_EQ(s.w.engine.time().timeScale, 1) << "these prompts never stop the game";
  }
}

TEST(Messages, UserMessagesPausesUntilTimeRunsAgainThenHidesAndBringsTheHudBack) {
  {
    // The inner block destroys this world before the next one is built.
    Messages s;
    UserMessages* m = s.Sayer<UserMessages>(true, false);
    m->gameObject()->SetActive(true);
    EXPECT_TRUE(s.PromptUp());
    EXPECT_FALSE(s.hud->activeSelf());
    EXPECT_FLOAT_EQ(s.w.engine.time().timeScale, 0);
    s.w.engine.AdvanceRealSeconds(30);
    EXPECT_TRUE(s.PromptUp()) << "paused: the 2.5 s never pass";
    EXPECT_FALSE(s.hud->activeSelf());

    s.w.ui->showcanvas();  // a button on the prompt runs time again
    EXPECT_FLOAT_EQ(s.w.engine.time().timeScale, 1);
    // The 2.5 s begin to count only now: the prompt is still up after 2.4 s and gone after 2.6 s,
    // despite the 30 real seconds before.
    s.w.engine.AdvanceGameSeconds(2.4);
    EXPECT_TRUE(s.PromptUp());
    s.w.engine.AdvanceGameSeconds(0.2);
    EXPECT_FALSE(s.PromptUp());
    EXPECT_TRUE(s.hud->activeSelf());
  }
  Messages off;  // one world at a time: the timers' instances are static
  off.Sayer<UserMessages>(false, false)->gameObject()->SetActive(true);
  EXPECT_FALSE(off.PromptUp());
  EXPECT_FLOAT_EQ(off.w.engine.time().timeScale, 1) << "switched off: no prompt, no pause";
}

TEST(Messages, InfoPanelTimesOutAfterEachShowingAndTheButtonWaitsOnce) {
  Messages s;
  GameObject* panel = s.w.Obj("Info", nullptr, false);
  // The panel hides after 2 s and the button comes after 1 s. At 1.05 s the button is there, and
  // at 2.05 s the panel is gone.
  panel->AddComponent<hideinfopanel>()->hidetime = 2;
  GameObject* ok = s.w.Obj("Ok");
  GameObject* holder = s.w.Obj("Holder", nullptr, false);
  auto* delay = holder->AddComponent<DelayShowButton>();
  delay->ok = ok;
  delay->time = 1;
  holder->SetActive(true);
  panel->SetActive(true);
  s.w.engine.Frame();
  EXPECT_FALSE(ok->activeSelf());
  s.w.engine.AdvanceGameSeconds(1.05);
  EXPECT_TRUE(ok->activeSelf());
  s.w.engine.AdvanceGameSeconds(1.0);
  EXPECT_FALSE(panel->activeSelf());
  // A second showing starts the panel's 2 s afresh: it is up at 1.9 s and gone at 2.1 s.
  panel->SetActive(true);
  // Switching the holder off and on would hide the button again if its wait ran on every
  // activation.
  holder->SetActive(false);
  holder->SetActive(true);
  s.w.engine.AdvanceGameSeconds(1.9);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(ok->activeSelf()) << "the button is held back once per scene load";
  s.w.engine.AdvanceGameSeconds(0.2);
  EXPECT_FALSE(panel->activeSelf());
}

TEST(Messages, RatingPromptAfterTheThirdSixthAndTenthLevelUnlessRated) {
  struct Case {
    int level, rated;
    bool shown;
  };
  // Level indices start at zero, so 2, 5 and 9 are the third, sixth and tenth level. Indices 4 and
  // 10 lie next to them and must not ask, nor may 5 once the player has rated.
  for (Case c : {Case{2, 0, true}, Case{5, 0, true}, Case{9, 0, true}, Case{5, 1, false}, Case{4, 0, false},
                 Case{10, 0, false}}) {
    GameplayWorld w;
    w.StartIn(0, c.level);
    // Writing this after the start is early enough, because the win screen is activated later.
    w.prefs.SetInt("rateus", c.rated);
    GameObject* rate = w.Obj("RateUs", nullptr, false);
    GameObject* win = w.Obj("WinScreen", nullptr, false);
    win->AddComponent<oneneblecomplete>()->rateus = rate;
    win->SetActive(true);
    EXPECT_EQ(rate->activeSelf(), c.shown) << "level index " << c.level << " rated " << c.rated;
  }
}

// A destination with its guiding line, in task `task`.
struct Destination {
  GameplayWorld w;
  GameObject* dest = nullptr;
  LineRenderer* line = nullptr;
  AutoPathDrawerTavrel* drawer = nullptr;
  explicit Destination(int task) {
    w.StartIn(2, task);
    // Shows the level and closes its opening panel, so that play is under way before the
    // destination is made.
    w.gm->ShowLevel();
    w.gm->HideInfoPanel();
    GameObject* lineObj = w.Obj("GuidingLine");
    line = lineObj->AddComponent<LineRenderer>();
    drawer = lineObj->AddComponent<AutoPathDrawerTavrel>();
    // Both parts start disabled, so finding them enabled later shows that the destination switched
    // them on.
    drawer->SetEnabled(false);
    line->SetEnabled(false);
    dest = w.Obj("Destination");
    dest->AddComponent<particleCollider>()->pathdrawer = {drawer};
    // One frame lets the destination set up its line before a test looks at it.
    w.engine.Frame();
  }
  // Calls the trigger without physics. The visitor must already have a collider, since the pointer
  // is dereferenced unchecked.
  void Enter(GameObject* who) {
    dest->GetComponent<particleCollider>()->OnTriggerEnter(*who->GetComponent<Collider>());
  }
};

TEST(Messages, ReachingTheDestinationCountsOnceAndTakesTheLineAway) {
  Destination d(1);
  EXPECT_TRUE(d.drawer->enabled());
  EXPECT_TRUE(d.line->enabled());
  LevelStatistics& mg = *d.w.gm->LevelMg;
  // One count per stage, so a single arrival must move the task on by exactly one stage. The
  // fixture's first stage would need two.
  mg.NumberOfEnemies = {1, 1, 1};

  GameObject* stranger = d.w.Obj("Stranger");
  stranger->AddComponent<SphereCollider>();
  d.Enter(stranger);
  EXPECT_EQ(mg.CurrentEnemyArrayIterator, 0) << "only the player arrives";
  EXPECT_TRUE(d.line->enabled());

  GameObject* player = d.w.gm->activePlayer.get();
  // The fixture's player object has neither this tag nor a collider, and the arrival needs both.
  player->tag = "Player";
  player->AddComponent<CapsuleCollider>();
  d.Enter(player);
  EXPECT_EQ(mg.CurrentEnemyArrayIterator, 1);
  EXPECT_FALSE(d.drawer->enabled());
  EXPECT_FALSE(d.line->enabled());
  EXPECT_FALSE(d.dest->activeSelf());
  // The call reaches the destination although it is now inactive, so the handler itself has to
  // ignore a repeat.
  d.Enter(player);
  EXPECT_EQ(mg.CurrentEnemyArrayIterator, 1) << "a destination counts once";

  Destination sixth(5);
  EXPECT_FALSE(sixth.drawer->enabled()) << "the sixth task has no guiding line";
  EXPECT_FALSE(sixth.line->enabled());
}

}  // namespace
