#pragma once
// Layout rectangle of a UI element inside its parent's rectangle. Coordinates are layout
// units with the origin at the parent's bottom-left, x right, y up.
//   anchors: fractions of the parent the element's corners follow;
//   anchoredPosition: offset of the pivot from the anchors' reference point;
//   sizeDelta: size added to the span between the anchors (the plain size when the anchors meet).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

struct UiRect {
  Vec2 min;   ///< bottom-left corner
  Vec2 size;  ///< width, height
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};   ///< 0..1 of the parent; default centre
  Vec2 anchorMax{0.5f, 0.5f};   ///< 0..1 of the parent; default centre
  Vec2 anchoredPosition;        ///< layout units; default 0
  Vec2 sizeDelta{100, 100};     ///< layout units; default 100 x 100
  Vec2 pivot{0.5f, 0.5f};       ///< 0..1 of the element itself; default centre

  // This element's rectangle inside a parent rectangle.
  UiRect RectIn(const UiRect& parent) const;
  // This element's rectangle in its canvas's layout space (the canvas fills `canvasSize`);
  // parents without a RectTransform pass their rectangle through.
  UiRect CanvasRect(Vec2 canvasSize) const;
  // The same in screen pixels (origin bottom-left), using the enclosing canvas's scale.
  UiRect ScreenRect(Vec2 screenPixels) const;

  static void Bind(TypeBuilder<RectTransform>& b);
};

}  // namespace ish
