#pragma once
// What the UI shows and where a click lands, in screen pixels (origin bottom-left). Kept free
// of any drawing so it can be checked headless.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace ish {


struct UiElement {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;
  UiRect rect;       ///< screen pixels
  float scale = 1;   ///< pixels per layout unit of its canvas
};

// Every active UI element, back to front: shown canvases by sortingOrder (ties in tree order),
// each canvas's active objects in tree order. A nested canvas's part comes in its own turn.
std::vector<UiElement> CollectUi(const Engine& e, Vec2 screenPixels);
// The same from the active canvases already found (tree order).
std::vector<UiElement> CollectUi(std::vector<Canvas*> canvases, Vec2 screenPixels);

// A world-space canvas's elements in its own plane: layout units, x right and y up, the
// canvas's pivot at the origin (its object's transform then places the plane in the scene).
std::vector<UiElement> CollectWorldCanvas(const Canvas& canvas);

// What the back key (Escape, Android's back) presses: the topmost pressable button that
// closes, goes back or pauses ("No", "Close", "Ok", "Back", "Resume", a pause button, "Exit"
// on a menu that asks first). Null when there is none: back then does nothing, never quits.
Button* BackTarget(const std::vector<UiElement>& drawn);

// The topmost element under `pixel` that takes clicks (it has an Image, a Button or
// PointerEvents); null when the click lands on nothing.
GameObject* HitTest(const std::vector<UiElement>& drawn, Vec2 pixel);

// The nearest T at or above `hit`, within its canvas (a label's click goes to its button).
template <class T>
T* HandlerAt(GameObject* hit) {
  for (GameObject* g = hit; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr) {
    if (T* t = g->GetComponent<T>()) return t;
    if (g->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

// The mouse as the touch. A click presses on release over the button it went down on, so
// sliding off cancels it; a held element hears its release wherever the pointer is.
class UiPointer {
 public:
  void Down(Engine& e, Vec2 pixel);
  void Up(Engine& e, Vec2 pixel);
  // The button a press is held on (drawn pressed), or null.
  Button* held() const { return armed_.get(); }

 private:
  Ref<PointerEvents> held_;
  Ref<Button> armed_;
};

}  // namespace ish
