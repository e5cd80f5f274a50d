/*
 * Turns the canvas trees into a flat list of rectangles, back to front, and answers pointer and
 * back-key questions from it. Walk does the collecting for both screen and world canvases; HitTest
 * and BackTarget read the list from its end, where the topmost elements are. UiPointer collects
 * afresh on press and on release, remembering between them just the element and the button that
 * were pressed.
 */
#include "engine/render/window/UiLayout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"

namespace ish {

namespace {
void Walk(GameObject& g, const Canvas& canvas, Vec2 screen, float scale, std::vector<UiElement>& out) {
  // An inactive object hides its whole subtree, because its children are not visited either.
  if (!g.activeInHierarchy()) return;
  // A nested canvas ends the walk here; it is collected from its own entry in the canvas list,
  // with its own order and scale.
  if (const Canvas* own = g.GetComponent<Canvas>(); own && own != &canvas) return;
  // An object without a RectTransform is left out, yet its children are still walked. Parents are
  // added before children, so children draw on top.
  if (const RectTransform* rt = g.GetComponent<RectTransform>())
    out.push_back({&g, &canvas, rt->ScreenRect(screen), scale});
  for (auto& child : g.children()) Walk(*child, canvas, screen, scale, out);
}
}  // namespace

std::vector<UiElement> CollectUi(const Engine& e, Vec2 screen) { return CollectUi(e.FindObjectsOfType<Canvas>(), screen); }

std::vector<UiElement> CollectUi(std::vector<Canvas*> canvases, Vec2 screen) {
  // A stable sort keeps tree order between equal sortingOrder values. The list was taken by value,
  // so the caller's order is untouched.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiElement> out;
  for (Canvas* c : canvases) {
    if (c->renderMode == CanvasRenderMode::WorldSpace || !c->enabled() || !Canvas::Shown(c->gameObject())) continue;
    Walk(*c->gameObject(), *c, screen, c->ScaleFactor(screen), out);
  }
  return out;
}

std::vector<UiElement> CollectWorldCanvas(const Canvas& canvas) {
  std::vector<UiElement> out;
  GameObject* root = canvas.gameObject();
  const RectTransform* own = root->GetComponent<RectTransform>();
  const Vec2 size = own ? own->sizeDelta : Vec2{100, 100};
  const Vec2 pivot = own ? own->pivot : Vec2{0.5f, 0.5f};
  // This walk serves to gather the elements; the loop below replaces the rectangles it computed.
  Walk(*root, canvas, size, 1, out);
  for (UiElement& el : out) {
    el.rect = root == el.object ? UiRect{{0, 0}, size} : el.object->GetComponent<RectTransform>()->CanvasRect(size);
    // Moves the pivot to the origin: size 200 x 50 with pivot (0.5, 0.5) shifts the root's corner
    // to (-100, -25).
    el.rect.min = el.rect.min - Vec2{size.x * pivot.x, size.y * pivot.y};
  }
  return out;
}

Button* BackTarget(const std::vector<UiElement>& drawn) {
  // Nearer the start of the list wins among buttons on the same layer.
  static const char* const kNames[] = {"No", "Close", "Ok", "Back", "Resume", "PauseButton", "Pause", "Exit"};
  for (auto it = drawn.rbegin(); it != drawn.rend();) {
    // One canvas at a time, topmost first: a dialog's "No" beats the menu's "Back" under it.
    const Canvas* layer = it->canvas;
    auto end = it;
    while (end != drawn.rend() && end->canvas == layer) ++end;
    // Names form the outer loop, so within a canvas a better name wins over a button drawn later.
    for (const char* name : kNames)
      for (auto j = it; j != end; ++j) {
        Button* b = j->object->GetComponent<Button>();
        if (b && j->object->name == name && b->CanPress()) return b;
      }
    it = end;
  }
  return nullptr;
}

GameObject* HitTest(const std::vector<UiElement>& drawn, Vec2 pixel) {
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    GameObject* g = it->object;
    auto takes = [](const Component* c) { return c && c->enabled(); };
    bool target = takes(g->GetComponent<Image>()) || takes(g->GetComponent<Button>()) ||
                  takes(g->GetComponent<PointerEvents>());
    // An enabled Image stops the click even with no handler on it, so a panel shields what lies
    // beneath. Disabled components let it through.
    if (target && it->rect.Contains(pixel)) return g;
  }
  return nullptr;
}

void UiPointer::Down(Engine& e, Vec2 pixel) {
  GameObject* hit = HitTest(CollectUi(e, Screen::Size(e)), pixel);
  held_ = nullptr;
  armed_ = nullptr;
  if (!hit) return;
  // An element whose PointerDown returns false is not held and gets no PointerUp. The button is
  // armed independently, so one press can do both.
  if (PointerEvents* p = HandlerAt<PointerEvents>(hit); p && p->PointerDown()) held_ = p;
  armed_ = HandlerAt<Button>(hit);
}

void UiPointer::Up(Engine& e, Vec2 pixel) {
  if (PointerEvents* p = held_.get()) p->PointerUp();
  held_ = nullptr;
  Button* b = armed_.get();
  // Disarmed before Press runs, so held() is already null during the button's own action.
  armed_ = nullptr;
  if (!b) return;
  // Collected again because PointerUp, or time since the press, may have changed the layout.
  GameObject* hit = HitTest(CollectUi(e, Screen::Size(e)), pixel);
  if (hit && HandlerAt<Button>(hit) == b) b->Press();
}

}  // namespace ish
