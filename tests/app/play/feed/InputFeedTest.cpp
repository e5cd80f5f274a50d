/*
 * Passes hand-made SDL events to InputFeed and reads the outcome from the engine's TouchInput,
 * with the Pad scene loaded on a 1920 by 1080 screen. Key, Mouse and Finger each fill in one kind
 * of event and hand it to the same feed, which carries state from one event to the next within a
 * test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/play/InputFeed.h"
#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/render/Screen.h"
#include "platform/controls/TouchInput.h"

using namespace ish;

namespace {

class Feed : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pixel positions and finger fractions in the tests are worked out for this size.
    Screen::Set(engine, 1920, 1080);
    in = &InputOf(engine);
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("Pad"), "");
  }
  void Key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.sym = k;
    ev.key.repeat = repeat;
    feed.Handle(engine, ev);
  }
  // Window coordinates: top-left origin.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = type;
    // Motion and button data are separate members of the SDL_Event union, so the one that matches
    // the type must be filled.
    if (type == SDL_MOUSEMOTION) ev.motion.x = x, ev.motion.y = y, ev.motion.which = which;
    else ev.button.x = x, ev.button.y = y, ev.button.button = SDL_BUTTON_LEFT, ev.button.which = which;
    feed.Handle(engine, ev);
  }
  // SDL gives touch positions as fractions of the window from its top-left corner, unlike the
  // mouse's pixels. A height of 1 - 200/1080 is therefore 200 pixels above the bottom edge.
  void Finger(Uint32 type, SDL_FingerID f, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = f;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    feed.Handle(engine, ev);
  }
  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store{ISH_FIXTURES};
  TouchInput* in = nullptr;
  InputFeed feed;
};

TEST_F(Feed, KeysArriveByTheirNamesAndStandForWhatTheyAreBoundTo) {
  Key(SDLK_w, true);
  Key(SDLK_LEFT, true);
  Key(SDLK_LCTRL, true);
  EXPECT_EQ(in->GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(in->GetAxis("Horizontal"), -1.0f);
  EXPECT_TRUE(in->GetKey("W") && in->GetKey("Left"));
  EXPECT_TRUE(in->GetButton("FireMachineGuns"));
  Key(SDLK_LCTRL, false);
  // The key is up again by now, so a repeat wrongly taken as a press would switch the button back
  // on.
  Key(SDLK_LCTRL, true, /*repeat=*/true);  // a held key's repeats press nothing
  EXPECT_FALSE(in->GetButton("FireMachineGuns"));
  for (SDL_Keycode k : {SDLK_SPACE, SDLK_c, SDLK_q, SDLK_e, SDLK_m}) Key(k, true);
  // The names come sorted, not in order of pressing; Left and W are still held from the first
  // lines.
  EXPECT_EQ(in->State()["keys"], nlohmann::json::array({"C", "E", "Left", "M", "Q", "Space", "W"}));
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feed.Handle(engine, lost);
  EXPECT_TRUE(in->State()["keys"].empty()) << "keys released in another window never come up here";
}

TEST_F(Feed, TheMouseIsOnePointerAndFingersAreMore) {
  // The mouse drags the look pad (right half); a finger holds the stick (bottom-left) meanwhile.
  Mouse(SDL_MOUSEBUTTONDOWN, 1400, 500);
  Mouse(SDL_MOUSEMOTION, 1420, 500);
  // The mouse moved 1420 - 1400 = 20 pixels, and 20 * 0.5 gives 10.
  EXPECT_EQ(in->look(), (Vec2{10, 0}));  // pad sensitivity 0.5
  Finger(SDL_FINGERDOWN, 77, 200.0f / 1920, 1 - 200.0f / 1080);
  Finger(SDL_FINGERMOTION, 77, 300.0f / 1920, 1 - 200.0f / 1080);
  // Sliding 100 pixels to the right pushes the stick all the way; the tolerance absorbs rounding
  // in the fractions.
  EXPECT_NEAR(in->GetAxis("Horizontal"), 1.0f, 1e-4f);
  // The mouse events SDL makes up from touches would be a second copy of the finger.
  Mouse(SDL_MOUSEBUTTONDOWN, 1720, 1080 - 200, SDL_TOUCH_MOUSEID);
  EXPECT_FALSE(in->GetButton("FireMachineGuns"));
  // One pointer is the mouse and one is finger 77; the made-up press added no third.
  EXPECT_EQ(in->State()["pointers"].size(), 2u);
  Finger(SDL_FINGERUP, 77, 300.0f / 1920, 1 - 200.0f / 1080);
  Mouse(SDL_MOUSEBUTTONUP, 1420, 500);
  EXPECT_EQ(in->GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(in->State()["pointers"].empty());
}

}  // namespace
