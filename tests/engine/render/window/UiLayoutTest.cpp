/*
 * Loads the fixture scenes Clicks and Back into a real engine with a 1920 x 1080 screen, then
 * checks which elements are collected, which one a point hits and what a click or the back key
 * presses. CollectUi turns the scene into a list, and HitTest and BackTarget choose from that
 * list. The calls tied to the scene's elements land in the ClickTally on /Counter, so its counters
 * show which of them ran.
 */
#include "engine/render/window/UiLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataStore.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

using namespace ish;

namespace {
class ClickTally : public Component {
 public:
  int total = 0, downs = 0, ups = 0;
  void Add(int n) { total += n; }
  void Down() { ++downs; }
  void Up() { ++ups; }
  static void Bind(TypeBuilder<ClickTally>& b) {
    b.Method("Add", &ClickTally::Add).Method("Down", &ClickTally::Down).Method("Up", &ClickTally::Up);
  }
};
ISH_COMPONENT(ClickTally)

// On a 1920 x 1080 screen the canvases' layout units are pixels; the centre is (960, 540).
constexpr Vec2 kPlay{960, 540}, kLabelEdge{1055, 585}, kUnder{960, 840}, kGhost{1560, 540}, kHold{360, 540},
    kNothing{100, 100};

class Clicks : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both calls return an error text that is empty on success. A failed ASSERT in SetUp keeps the
    // test body from running, so tally is not used without a loaded scene.
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("Clicks"), "");
    Screen::Set(engine, 1920, 1080);
    tally = engine.FindPath("/Counter")->GetComponent<ClickTally>();
  }
  void Click(Vec2 down, Vec2 up) {
    pointer.Down(engine, down);
    pointer.Up(engine, up);
  }
  // Collects afresh on each call, so a canvas switched off just before is already taken into
  // account.
  GameObject* HitAt(Vec2 p) { return HitTest(CollectUi(engine, Screen::Size(engine)), p); }

  // Declared before store, so the store attached to it is destroyed first, while the engine still
  // exists.
  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store{ISH_FIXTURES};
  ClickTally* tally = nullptr;
  UiPointer pointer;
};
}  // namespace

// The list runs from back to front: Cover comes last and is the one that wins over Under at a
// shared point.
TEST_F(Clicks, DrawsCanvasesBySortingOrderAndSkipsInactiveObjects) {
  std::vector<std::string> names;
  for (const UiElement& el : CollectUi(engine, Screen::Size(engine))) names.push_back(el.object->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Play", "Label", "Under", "Hold", "Cover"}));
}

TEST_F(Clicks, AClickPressesTheButtonUnderItsLabelOnlyWhenReleasedOverIt) {
  // The two points differ by 95 across and 45 up, yet both belong to Play, so this counts as one
  // click and adds 1.
  Click(kLabelEdge, kPlay);
  EXPECT_EQ(tally->total, 1);
  Click(kPlay, kNothing);  // slid off before letting go
  EXPECT_EQ(tally->total, 1);
  Click(kNothing, kPlay);  // went down elsewhere
  EXPECT_EQ(tally->total, 1);
}

TEST_F(Clicks, TheTopmostCanvasTakesTheClickUntilItIsHidden) {
  EXPECT_EQ(HitAt(kUnder), engine.FindPath("/Front/Cover"));
  Click(kUnder, kUnder);
  EXPECT_EQ(tally->total, 0);
  engine.FindPath("/Front")->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitAt(kUnder), engine.FindPath("/Back/Under"));
  Click(kUnder, kUnder);
  // Under adds 10 where Play adds 1, so this total also proves that the click reached the right
  // button.
  EXPECT_EQ(tally->total, 10);
}

TEST_F(Clicks, InactiveButtonsAreNotThere) {
  EXPECT_EQ(HitAt(kGhost), nullptr);
  Click(kGhost, kGhost);
  EXPECT_EQ(tally->total, 0);
}

TEST_F(Clicks, AHeldElementHearsItsReleaseWherever) {
  pointer.Down(engine, kHold);
  EXPECT_EQ(tally->downs, 1);
  EXPECT_TRUE(engine.FindPath("/Back/Hold")->GetComponent<PointerEvents>()->isPressed());
  // A button drops a click released elsewhere, but Hold still gets its up call at (100, 100), so
  // no hold is left stuck.
  pointer.Up(engine, kNothing);
  EXPECT_EQ(tally->ups, 1);
  EXPECT_FALSE(engine.FindPath("/Back/Hold")->GetComponent<PointerEvents>()->isPressed());
}

// The back key presses what closes or goes back, topmost canvas first, never anything else.
TEST(BackKey, PressesTheTopmostWayBackAndNothingWhenThereIsNone) {
  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store{ISH_FIXTURES};
  ASSERT_EQ(store.Attach(engine), "");
  ASSERT_EQ(engine.LoadSceneNow("Back"), "");
  Screen::Set(engine, 1920, 1080);
  auto tally = engine.FindPath("/Counter")->GetComponent<ClickTally>();
  auto press = [&] {
    Button* b = BackTarget(CollectUi(engine, Screen::Size(engine)));
    return b && b->Press();
  };
  EXPECT_TRUE(press());
  // Each way back adds its own amount, so the total tells which one ran: 1 for Back, 10 for the
  // dialog, 100 for Exit, giving 1, 11 and 111.
  EXPECT_EQ(tally->total, 1) << "\"Back\" goes before \"Exit\", whatever their order on the canvas";
  engine.FindPath("/Dialog")->SetActive(true);
  EXPECT_TRUE(press());
  EXPECT_EQ(tally->total, 11) << "the dialog over the menu answers first";
  engine.FindPath("/Dialog")->SetActive(false);
  engine.FindPath("/Menu/Back")->GetComponent<Button>()->interactable = false;
  EXPECT_TRUE(press());
  EXPECT_EQ(tally->total, 111) << "a greyed way back is passed over";
  engine.FindPath("/Menu/Exit")->SetActive(false);
  EXPECT_FALSE(press()) << "\"Shop\" is no way back";
  EXPECT_EQ(tally->total, 111);
}

TEST(WorldCanvas, LaysOutInItsOwnPlaneAndStaysOffTheScreen) {
  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store{ISH_FIXTURES};
  ASSERT_EQ(store.Attach(engine), "");
  ASSERT_EQ(engine.LoadSceneNow("Back"), "");
  Screen::Set(engine, 1920, 1080);
  for (const UiElement& el : CollectUi(engine, Screen::Size(engine)))
    EXPECT_NE(el.object->name, "Fill") << "a panel in the scene is not drawn over the screen";
  const Canvas* bar = engine.FindPath("/HealthBar")->GetComponent<Canvas>();
  std::vector<UiElement> els = CollectWorldCanvas(*bar);
  // An ASSERT, because the checks below index els[0] and els[1].
  ASSERT_EQ(els.size(), 2u);
  EXPECT_EQ(els[0].rect.min, (Vec2{-50, -5})) << "centred on its object";
  EXPECT_EQ(els[0].rect.size, (Vec2{100, 10}));
  EXPECT_EQ(els[1].object->name, "Fill");
  EXPECT_EQ(els[1].rect.min, (Vec2{-50, -5}));
  // Fill starts at the same left edge as the 100-wide bar and covers half of it, from -50 to 0.
  EXPECT_EQ(els[1].rect.size, (Vec2{50, 10}));
}
