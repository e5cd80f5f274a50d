/*
 * Translates SDL events into TouchInput's key and pointer calls. Positions are converted to
 * bottom-left pixels on the way, and a move is passed on only for a pointer whose press was seen.
 * The held mouse button and the finger map are the only state, and losing focus drops both along
 * with the input's own. Without ISH_HAVE_WINDOW the methods do nothing.
 */
#include "app/play/InputFeed.h"

#ifdef ISH_HAVE_WINDOW
#include <SDL.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "platform/controls/TouchInput.h"

namespace ish {

namespace {
// The game's name for a key, or empty for keys the game does not use.
std::string KeyName(SDL_Keycode k) {
  // SDL's letter and digit keycodes are their ASCII values, and F1 to F12 are consecutive, so an
  // offset gives the name: SDLK_F5 becomes "F5".
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('A' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN: return "Return";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftCtrl";
    case SDLK_RCTRL: return "RightCtrl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    default: return {};  // Escape belongs to the window's pause
  }
}

// Window coordinates (top-left origin) to the screen pixels the UI uses (bottom-left origin).
Vec2 PixelOf(Engine& e, uint32_t windowId, int x, int y) {
  // On a high-density display the drawable has more pixels than the window has units. With a 1280
  // x 720 window, a 2560 x 1440 drawable and a screen height of 1440, (100, 50) becomes (200,
  // 1340). An unknown window leaves the scale at 1.
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  int ww = 1, wh = 1, dw = 1, dh = 1;
  if (w) {
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
  }
  const float sx = ww > 0 ? float(dw) / float(ww) : 1, sy = wh > 0 ? float(dh) / float(wh) : 1;
  return {x * sx, float(Screen::Height(e)) - y * sy};
}
}  // namespace

// Gives a new finger the lowest free id from 1 up: if fingers 1 and 2 are down and 1 lifts, the
// next finger gets 1 while the other keeps 2. An unknown finger yields -1 unless `add` is set.
int InputFeed::FingerPointer(int64_t finger, bool add) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!add) return -1;
  int id = 1;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [f, p] : fingers_) taken = taken || p == id;
    if (!taken) break;
  }
  fingers_[finger] = id;
  return id;
}

void InputFeed::Handle(Engine& e, const SDL_Event& ev) {
  TouchInput& in = InputOf(e);
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats its down event; only the real press and release count.
      if (ev.key.repeat) break;
      const std::string name = KeyName(ev.key.keysym.sym);
      if (!name.empty()) in.SetKey(name, ev.type == SDL_KEYDOWN);
      break;
    }
    case SDL_WINDOWEVENT:
      // Keys let go while another window has the focus never come up here.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        in.Clear();
        // A finger still resting on the screen is now unknown, so its later moves are ignored
        // until it presses again.
        fingers_.clear();
        mouseDown_ = false;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports touches as mouse events, which would make one touch act as pointer 0 and
      // as a finger.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;  // touches come below
      const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      // Drops a release whose press was forgotten when the focus went.
      if (down == mouseDown_) break;
      mouseDown_ = down;
      in.Pointer(e, 0, PixelOf(e, ev.button.windowID, ev.button.x, ev.button.y),
                 down ? PointerPhase::Down : PointerPhase::Up);
      break;
    }
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      in.Pointer(e, 0, PixelOf(e, ev.motion.windowID, ev.motion.x, ev.motion.y), PointerPhase::Move);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int id = FingerPointer(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
      if (id < 0) break;
      // SDL gives touches as fractions from the top left, so y = 0.25 on a 720-pixel screen
      // becomes 540.
      const Vec2 p{ev.tfinger.x * float(Screen::Width(e)), (1 - ev.tfinger.y) * float(Screen::Height(e))};
      const PointerPhase ph = ev.type == SDL_FINGERDOWN ? PointerPhase::Down
                              : ev.type == SDL_FINGERUP ? PointerPhase::Up
                                                        : PointerPhase::Move;
      in.Pointer(e, id, p, ph);
      // Freed only after the Up is delivered, since the id is still needed for it.
      if (ev.type == SDL_FINGERUP) fingers_.erase(ev.tfinger.fingerId);
      break;
    }
    default: break;
  }
}

}  // namespace ish

#else

namespace ish {
void InputFeed::Handle(Engine&, const SDL_Event&) {}
int InputFeed::FingerPointer(int64_t, bool) { return -1; }
}  // namespace ish

#endif
