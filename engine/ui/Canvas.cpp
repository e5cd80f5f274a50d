/*
 * Converts a screen size into a layout scale, and walks up from an object through its parents to
 * find its canvas or to test that nothing above hides it. LayoutSize is the inverse use of
 * ScaleFactor, so layout size times scale gives the screen back.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace ish {

ISH_COMPONENT(Canvas)

void Canvas::Bind(TypeBuilder<Canvas>& b) {
  b.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

const char* ToString(CanvasRenderMode m) {
  return m == CanvasRenderMode::WorldSpace ? "WorldSpace" : "ScreenSpaceOverlay";
}

float Canvas::ScaleFactor(Vec2 screen) const {
  // A zero or negative size has no usable ratio or logarithm; 1 also keeps LayoutSize from
  // dividing by zero.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Blending in log space keeps the scale symmetric: twice as wide and half as tall is 1.
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  float m = Clamp01(matchWidthOrHeight);
  // With a 1920 x 1080 reference, a 3840 x 1080 screen and m = 0.5: lw = 1, lh = 0, so the scale
  // is 2^0.5, about 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::LayoutSize(Vec2 screen) const {
  float s = ScaleFactor(screen);
  return {screen.x / s, screen.y / s};
}

Canvas* Canvas::Enclosing(const GameObject* obj) {
  for (const GameObject* g = obj; g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>()) return c;
  return nullptr;
}

// An object with no canvas above it counts as shown, and so does null, because the walk then finds
// nothing disabled.
bool Canvas::Shown(const GameObject* obj) {
  for (const GameObject* g = obj; g; g = g->parent())
    for (Canvas* c : g->GetComponents<Canvas>())
      if (!c->enabled()) return false;
  return true;
}

}  // namespace ish
