/*
 * Checks button presses, held pointers and rectangle layout directly on the components of the
 * fixture scene Hud, with no hit testing in between. The calls that the scene ties to Pause and
 * Fire land in the Tally on /Counter, where one press of Pause adds 5, so a test can tell a
 * refused press from one that ran. The layout tests hand the screen size to ScreenRect themselves
 * and need none set on the engine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/data/DataStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace ish;

namespace {
class Tally : public Component {
 public:
  int total = 0, downs = 0, ups = 0;
  void Add(int n) { total += n; }
  void Down() { ++downs; }
  void Up() { ++ups; }
  // Registers the methods by name, which is how the scene's calls reach them; no test calls them
  // directly.
  static void Bind(TypeBuilder<Tally>& b) {
    b.Method("Add", &Tally::Add).Method("Down", &Tally::Down).Method("Up", &Tally::Up);
  }
};
ISH_COMPONENT(Tally)

class Hud : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the scene and the counters start fresh and a test
  // may change them without undoing it.
  void SetUp() override {
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("Hud"), "");
    tally = engine.FindPath("/Counter")->GetComponent<Tally>();
  }
  GameObject* Obj(const char* path) { return engine.FindPath(path); }

  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store{ISH_FIXTURES};
  Tally* tally = nullptr;
};

// Compares the minimum corner and the size. y grows upwards: Pause has its minimum at 940 and is
// 120 tall, so its top is at 1060, 20 below the top of a 1080 screen.
void ExpectRect(const UiRect& r, Vec2 min, Vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}
}  // namespace

TEST(Button, RunsItsClicksOnlyWhenAPlayerCouldClickIt) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> spoil;
    bool taken;
  };
  // The lambdas in the table capture this by reference, so it must be declared before them and
  // outlive them.
  auto at = [](Engine& e, const char* path) { return e.FindPath(path); };
  const Case cases[] = {
      {"clickable", [](Engine&) {}, true},
      {"not interactable", [&](Engine& e) { at(e, "/HUD/Pause")->GetComponent<Button>()->interactable = false; }, false},
      {"object inactive", [&](Engine& e) { at(e, "/HUD/Pause")->SetActive(false); }, false},
      {"parent inactive", [&](Engine& e) { at(e, "/HUD")->SetActive(false); }, false},
      {"component disabled", [&](Engine& e) { at(e, "/HUD/Pause")->GetComponent<Button>()->SetEnabled(false); }, false},
      {"canvas disabled", [&](Engine& e) { at(e, "/HUD")->GetComponent<Canvas>()->SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine and scene for each case, so exactly one condition is spoiled at a time and the
    // tally starts at 0.
    Engine engine{EngineConfig{.echoLog = false}};
    DataStore store{ISH_FIXTURES};
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("Hud"), "");
    auto* tally = at(engine, "/Counter")->GetComponent<Tally>();
    Button* button = at(engine, "/HUD/Pause")->GetComponent<Button>();
    // Runs after the lookups, so the press is tried on the same button whatever has been switched
    // off.
    c.spoil(engine);
    EXPECT_EQ(button->Press(), c.taken);
    // The return value alone is not enough: a refused press must also leave the scene's call
    // unrun, so the total stays 0 instead of 5.
    EXPECT_EQ(tally->total, c.taken ? 5 : 0);
  }
}

TEST_F(Hud, PressingByNameGoesThroughTheSameCheck) {
  Button* button = Obj("/HUD/Pause")->GetComponent<Button>();
  const MethodInfo* press = button->type()->FindMethod("Press");
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->call(*button, {}), Json(true));
  button->interactable = false;
  EXPECT_EQ(press->call(*button, {}), Json(false));
  // Still 5 after two calls: the first press added it and the second was refused.
  EXPECT_EQ(tally->total, 5);
}

TEST_F(Hud, PointerDownAndUpRunTheirCallsAndTrackTheHold) {
  auto* fire = Obj("/HUD/Fire")->GetComponent<PointerEvents>();
  EXPECT_TRUE(fire->PointerDown());
  EXPECT_TRUE(fire->isPressed());
  EXPECT_TRUE(fire->PointerUp());
  EXPECT_FALSE(fire->isPressed());
  EXPECT_EQ(tally->downs, 1);
  EXPECT_EQ(tally->ups, 1);

  // Hidden while held: the hold ends and the hidden element takes no touches.
  EXPECT_TRUE(fire->PointerDown());
  Obj("/HUD/Fire")->SetActive(false);
  EXPECT_FALSE(fire->isPressed());
  EXPECT_FALSE(fire->PointerDown());
  EXPECT_FALSE(fire->PointerUp());
  EXPECT_EQ(tally->downs, 2);
  // Still 1 after two downs: hiding the element ended the second hold without running the up call.
  EXPECT_EQ(tally->ups, 1);
}

TEST_F(Hud, LayoutFollowsAnchorsPivotAndParents) {
  // At this size one layout unit is one pixel, so the expected numbers follow directly: Pause
  // starts at 1920 - 20 - 120 = 1780 and 1080 - 20 - 120 = 940.
  const Vec2 screen{1920, 1080};
  // Top-right corner button, 20 units in from both edges.
  ExpectRect(Obj("/HUD/Pause")->GetComponent<RectTransform>()->ScreenRect(screen), {1780, 940}, {120, 120});
  // Default rectangle: 100 x 100 around the canvas centre.
  ExpectRect(Obj("/HUD/Fire")->GetComponent<RectTransform>()->ScreenRect(screen), {910, 490}, {100, 100});
  // Stretched panel inset by 50 on each side; the bar spans its bottom-left half.
  ExpectRect(Obj("/HUD/Panel")->GetComponent<RectTransform>()->ScreenRect(screen), {50, 50}, {1820, 980});
  // Laid out inside the panel's rectangle, not the screen: it starts at the panel's corner (50,
  // 50) and is 1820 / 2 = 910 wide.
  ExpectRect(Obj("/HUD/Panel/Bar")->GetComponent<RectTransform>()->ScreenRect(screen), {50, 50}, {910, 40});

  auto* bar = Obj("/HUD/Panel/Bar")->GetComponent<Image>();
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
  bar->fillAmount = 1.7f;
  // VisibleFill keeps the result within 0 to 1, so 1.7 shows as a full bar and -0.2 as an empty
  // one.
  EXPECT_FLOAT_EQ(bar->VisibleFill(), 1.0f);
  bar->fillAmount = -0.2f;
  EXPECT_FLOAT_EQ(bar->VisibleFill(), 0.0f);
  auto* text = Obj("/HUD/Panel/Bar")->GetComponent<Text>();
  EXPECT_EQ(text->text, "Health");
  EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(text->fontSize, 32);
}

TEST_F(Hud, AnElementsScaleShrinksItAboutItsPivot) {
  const Vec2 screen{1920, 1080};
  GameObject* pause = Obj("/HUD/Pause");
  // The size becomes 120 x 0.5 = 60 by 120 x 2 = 240, and with the pivot held at (1900, 1060) the
  // minimum corner moves to (1840, 820).
  pause->transform().localScale = {0.5f, 2, 1};
  // The corner button's pivot is its top-right corner (1900, 1060): half as wide, twice as
  // tall, still hanging from that corner.
  ExpectRect(pause->GetComponent<RectTransform>()->ScreenRect(screen), {1840, 820}, {60, 240});
}

TEST_F(Hud, CanvasScalesTheDesignToOtherScreens) {
  auto* pause = Obj("/HUD/Pause")->GetComponent<RectTransform>();
  auto* panel = Obj("/HUD/Panel")->GetComponent<RectTransform>();
  // Half the reference size: everything halves.
  ExpectRect(pause->ScreenRect({960, 540}), {890, 470}, {60, 60});
  // A wider phone: the corner button still sits in the corner at the same inset ratio, and a
  // stretched element still meets the screen edges.
  for (Vec2 screen : {Vec2{2400, 1080}, Vec2{1280, 800}, Vec2{1081, 607}}) {
    // The expected edges are built from the canvas's own factor, so the loop checks that insets
    // and sizes share one scale, not what that scale is. At 960 x 540 the factor is 0.5, which
    // puts the right edge at 960 - 10 = 950.
    float s = Obj("/HUD")->GetComponent<Canvas>()->ScaleFactor(screen);
    UiRect r = pause->ScreenRect(screen);
    EXPECT_NEAR(r.max().x, screen.x - 20 * s, 1e-2f);
    EXPECT_NEAR(r.max().y, screen.y - 20 * s, 1e-2f);
    EXPECT_NEAR(r.size.x, 120 * s, 1e-2f);
    UiRect p = panel->ScreenRect(screen);
    EXPECT_NEAR(p.min.x, 50 * s, 1e-2f);
    EXPECT_NEAR(p.max().x, screen.x - 50 * s, 1e-2f);
  }
}
