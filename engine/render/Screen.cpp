/*
 * Reads the screen size from the engine's Screen module, or from a default-constructed Screen when
 * there is none, so the fallback size is kept only in the header; Set creates the module on
 * demand.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace ish {

int Screen::Width(const Engine& e) {
  const Screen* s = e.GetModule<Screen>();
  return s ? s->width : Screen{}.width;
}

int Screen::Height(const Engine& e) {
  const Screen* s = e.GetModule<Screen>();
  return s ? s->height : Screen{}.height;
}

Vec2 Screen::Size(const Engine& e) { return {static_cast<float>(Width(e)), static_cast<float>(Height(e))}; }

void Screen::Set(Engine& e, int w, int h) {
  Screen* s = e.GetModule<Screen>();
  if (!s) s = &e.AddModule<Screen>();
  // A zero-sized window (minimised) would divide by zero in every projection.
  s->width = std::max(w, 1);
  s->height = std::max(h, 1);
}

}  // namespace ish
