/*
 * Computes a UI element's rectangle in three stages. RectIn places it inside a given parent
 * rectangle, CanvasRect recurses up the parents to obtain that rectangle, and ScreenRect converts
 * the result from layout units to pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace ish {

ISH_COMPONENT(RectTransform)

void RectTransform::Bind(TypeBuilder<RectTransform>& b) {
  b.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot);
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
  // lo and hi are the anchor points in the parent's space. In a 1000 x 500 parent at the origin,
  // the default anchors both give (500, 250), so span is zero and size is just sizeDelta, 100 x
  // 100.
  Vec2 lo{parent.min.x + parent.size.x * anchorMin.x, parent.min.y + parent.size.y * anchorMin.y};
  Vec2 hi{parent.min.x + parent.size.x * anchorMax.x, parent.min.y + parent.size.y * anchorMax.y};
  Vec2 span = hi - lo;
  // Anchors at 0 and 1 with a sizeDelta of -20 give an element 20 units smaller than its parent.
  Vec2 size = span + sizeDelta;
  Vec2 pivotAt{lo.x + span.x * pivot.x + anchoredPosition.x, lo.y + span.y * pivot.y + anchoredPosition.y};
  // The object's own scale shrinks or grows it about its pivot (a pulsing button).
  if (const GameObject* me = gameObject()) {
    const Vec3 k = me->transform().localScale;
    size = {size.x * k.x, size.y * k.y};
  }
  // The pivot point stays fixed while size varies: in the 1000 x 500 example the corner is (450,
  // 200), and at scale 2 it becomes (400, 150).
  return {{pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y}, size};
}

UiRect RectTransform::CanvasRect(Vec2 canvasSize) const {
  // The canvas object itself fills the canvas whatever its own numbers say.
  const GameObject* me = gameObject();
  if (!me || me->GetComponent<Canvas>()) return {{0, 0}, canvasSize};
  const GameObject* p = me->parent();
  while (p && !p->GetComponent<RectTransform>() && !p->GetComponent<Canvas>()) p = p->parent();
  UiRect parentRect{{0, 0}, canvasSize};
  // The loop stopped at an object with a RectTransform or a Canvas, so once Canvas is ruled out
  // the RectTransform exists. The recursion ends at a canvas or at the top of the tree.
  if (p && !p->GetComponent<Canvas>()) parentRect = p->GetComponent<RectTransform>()->CanvasRect(canvasSize);
  return RectIn(parentRect);
}

UiRect RectTransform::ScreenRect(Vec2 screen) const {
  Canvas* c = Canvas::Enclosing(gameObject());
  // Without a canvas, one layout unit is one pixel.
  float s = c ? c->ScaleFactor(screen) : 1.0f;
  UiRect r = CanvasRect({screen.x / s, screen.y / s});
  return {r.min * s, r.size * s};
}

}  // namespace ish
