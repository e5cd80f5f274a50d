#pragma once
// The root of a drawn UI tree. A disabled canvas draws nothing and takes no clicks.
// Its layout space is the screen scaled so a reference-resolution design keeps its
// proportions on any phone: the scale blends the width and height ratios by `matchWidthOrHeight`.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Canvas : public Component {
 public:
  int sortingOrder = 0;                   ///< higher draws on top; default 0
  Vec2 referenceResolution{1920, 1080};   ///< pixels the layout was designed for
  float matchWidthOrHeight = 0.5f;        ///< 0 follows the width ratio, 1 the height; default 0.5

  // Pixels per layout unit on a screen of the given size.
  float ScaleFactor(Vec2 screenPixels) const;
  // The layout size of the whole canvas (screen size / scale factor).
  Vec2 LayoutSize(Vec2 screenPixels) const;

  // The nearest canvas at or above `obj`, or null.
  static Canvas* Enclosing(const GameObject* obj);
  // True when every canvas at or above `obj` is enabled (a nested canvas hidden hides its part).
  static bool Shown(const GameObject* obj);

  static void Bind(TypeBuilder<Canvas>& b);
};

}  // namespace ish
