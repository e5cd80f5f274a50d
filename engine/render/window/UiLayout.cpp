#include "engine/render/window/UiLayout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"

namespace ish {

namespace {
void Walk(GameObject& g, const Canvas& canvas, Vec2 screen, float scale, std::vector<UiElement>& out) {
  if (!g.activeInHierarchy()) return;
  if (const Canvas* own = g.GetComponent<Canvas>(); own && own != &canvas) return;
  if (const RectTransform* rt = g.GetComponent<RectTransform>())
    out.push_back({&g, &canvas, rt->ScreenRect(screen), scale});
  for (auto& child : g.children()) Walk(*child, canvas, screen, scale, out);
}
}  // namespace

std::vector<UiElement> CollectUi(const Engine& e, Vec2 screen) {
  std::vector<Canvas*> canvases = e.FindObjectsOfType<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiElement> out;
  for (Canvas* c : canvases) {
    if (!c->enabled() || !Canvas::Shown(c->gameObject())) continue;
    Walk(*c->gameObject(), *c, screen, c->ScaleFactor(screen), out);
  }
  return out;
}

GameObject* HitTest(const std::vector<UiElement>& drawn, Vec2 pixel) {
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    GameObject* g = it->object;
    auto takes = [](const Component* c) { return c && c->enabled(); };
    bool target = takes(g->GetComponent<Image>()) || takes(g->GetComponent<Button>()) ||
                  takes(g->GetComponent<PointerEvents>());
    if (target && it->rect.Contains(pixel)) return g;
  }
  return nullptr;
}

void UiPointer::Down(Engine& e, Vec2 pixel) {
  GameObject* hit = HitTest(CollectUi(e, Screen::Size(e)), pixel);
  held_ = nullptr;
  armed_ = nullptr;
  if (!hit) return;
  if (PointerEvents* p = HandlerAt<PointerEvents>(hit); p && p->PointerDown()) held_ = p;
  armed_ = HandlerAt<Button>(hit);
}

void UiPointer::Up(Engine& e, Vec2 pixel) {
  if (PointerEvents* p = held_.get()) p->PointerUp();
  held_ = nullptr;
  Button* b = armed_.get();
  armed_ = nullptr;
  if (!b) return;
  GameObject* hit = HitTest(CollectUi(e, Screen::Size(e)), pixel);
  if (hit && HandlerAt<Button>(hit) == b) b->Press();
}

}  // namespace ish
