#include <stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace ish;

namespace {

// Relative luminance and contrast ratio as accessibility guidelines define them.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Over(Color top, Color under) {
  float a = Clamp01(top.a);
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}
std::string Hex(Color c) {
  char b[8];
  std::snprintf(b, sizeof b, "#%02x%02x%02x", static_cast<int>(Clamp01(c.r) * 255 + 0.5f), static_cast<int>(Clamp01(c.g) * 255 + 0.5f),
                static_cast<int>(Clamp01(c.b) * 255 + 0.5f));
  return b;
}

// A sprite's colours, so a text on a picture is measured on the part of the picture under it.
class Sprites {
 public:
  // The average colour (alpha-weighted) of the whole sprite.
  Color Average(const std::string& name) { return Of(name).average; }

  // The sprite's colour under `area` where it is drawn in `placed` (screen pixels): among its
  // opaque pixels there, the one at the lightest tenth for a light text (the darkest tenth for a
  // dark one), so letters that cross a glyph of their own colour are measured on that glyph.
  // Transparent there: alpha 0.
  Color Under(const std::string& name, UiRect placed, UiRect area, bool lightText) {
    const Pixels& px = Of(name);
    if (px.rgba.empty()) return px.average;
    const float x0 = std::max(area.min.x, placed.min.x), x1 = std::min(area.max().x, placed.max().x);
    const float y0 = std::max(area.min.y, placed.min.y), y1 = std::min(area.max().y, placed.max().y);
    if (x1 <= x0 || y1 <= y0) return px.average;
    auto column = [&](float x) { return std::clamp(static_cast<int>((x - placed.min.x) / placed.size.x * px.w), 0, px.w - 1); };
    auto row = [&](float y) { return std::clamp(static_cast<int>((placed.max().y - y) / placed.size.y * px.h), 0, px.h - 1); };
    std::vector<Color> opaque;
    for (int r = row(y1); r <= row(y0); ++r)
      for (int c = column(x0); c <= column(x1); ++c) {
        const unsigned char* p = &px.rgba[(static_cast<size_t>(r) * px.w + c) * 4];
        if (p[3] >= 128) opaque.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1});
      }
    if (opaque.empty()) return {0, 0, 0, 0};
    std::sort(opaque.begin(), opaque.end(), [](Color a, Color b) { return Luminance(a) < Luminance(b); });
    const double at = lightText ? 0.9 : 0.1;
    return opaque[static_cast<size_t>(at * static_cast<double>(opaque.size() - 1))];
  }

 private:
  struct Pixels {
    Color average{1, 1, 1, 1};
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
  };
  const Pixels& Of(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    Pixels out;
    int n = 0;
    std::string file = (DefaultDataRoot() / "textures" / (name + ".png")).string();
    if (unsigned char* px = stbi_load(file.c_str(), &out.w, &out.h, &n, 4)) {
      out.rgba.assign(px, px + static_cast<size_t>(out.w) * out.h * 4);
      stbi_image_free(px);
      double r = 0, g = 0, b = 0, a = 0;
      for (int i = 0; i < out.w * out.h; ++i) {
        double k = out.rgba[i * 4 + 3] / 255.0;
        r += out.rgba[i * 4] / 255.0 * k, g += out.rgba[i * 4 + 1] / 255.0 * k, b += out.rgba[i * 4 + 2] / 255.0 * k, a += k;
      }
      if (a > 0) out.average = {static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a), static_cast<float>(a / (out.w * out.h))};
    }
    return cache_[name] = std::move(out);
  }
  std::map<std::string, Pixels> cache_;
};

struct Element {
  GameObject* object;
  UiRect rect;
};

bool IsAncestorOrSelf(const GameObject* a, const GameObject* of) {
  for (const GameObject* g = of; g; g = g->parent())
    if (g == a) return true;
  return false;
}

// Shown together with `with` when that is on screen: every object above `e` that is not
// above `with` is switched on (so two panels that take turns are never measured together).
bool ShownWith(const GameObject* e, const GameObject* with) {
  for (const GameObject* g = e; g; g = g->parent())
    if (!IsAncestorOrSelf(g, with) && !g->activeSelf()) return false;
  return true;
}

bool Contains(const UiRect& r, Vec2 p) { return p.x >= r.min.x && p.x <= r.max().x && p.y >= r.min.y && p.y <= r.max().y; }

// Every element of every screen canvas, shown or not, back to front.
std::vector<Element> AllElements(Engine& e, Vec2 screen) {
  std::vector<Canvas*> canvases = e.FindObjectsOfType<Canvas>(true);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Element> out;
  for (Canvas* c : canvases) {
    if (c->renderMode == CanvasRenderMode::WorldSpace) continue;
    std::vector<GameObject*> stack{c->gameObject()};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (const Canvas* own = g->GetComponent<Canvas>(); own && own != c) continue;
      if (const RectTransform* rt = g->GetComponent<RectTransform>()) out.push_back({g, rt->ScreenRect(screen)});
      for (auto it = g->children().rbegin(); it != g->children().rend(); ++it) stack.push_back(it->get());
    }
  }
  return out;
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(DefaultDataRoot() / "scenes"))
    if (f.path().extension() == ".json" && f.path().stem() != "build") names.push_back(f.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Screens : public ::testing::Test {
 protected:
  bool Load(const std::string& scene) {
    engine = std::make_unique<Engine>(EngineConfig{.echoLog = false});
    store = std::make_unique<DataStore>(DefaultDataRoot());
    if (!store->Attach(*engine).empty()) return false;
    std::string err = engine->LoadSceneNow(scene);
    EXPECT_EQ(err, "") << scene;
    return err.empty();
  }
  std::unique_ptr<Engine> engine;
  std::unique_ptr<DataStore> store;
};

}  // namespace

// Each text against what is drawn under it (the panels behind it, down to the camera's clear
// colour) must reach 4.5:1, the ratio that small text needs to be read.
TEST_F(Screens, EveryTextStandsOutFromWhatIsUnderIt) {
  Sprites sprites;
  std::vector<std::string> faults;
  size_t measured = 0;
  for (const std::string& scene : SceneNames()) {
    if (!Load(scene)) continue;
    const Vec2 screen{1920, 1080};
    Screen::Set(*engine, 1920, 1080);
    Color base{0, 0, 0, 1};
    for (Camera* c : engine->FindObjectsOfType<Camera>(true)) base = c->backgroundColor;
    if (Camera* c = Camera::main(*engine)) base = c->backgroundColor;
    std::vector<Element> all = AllElements(*engine, screen);
    for (size_t i = 0; i < all.size(); ++i) {
      const Text* text = all[i].object->GetComponent<Text>();
      if (!text) continue;
      ++measured;
      const Vec2 at = all[i].rect.center();
      // Panels under the text, topmost first, until one covers fully.
      Color under = base;
      std::vector<Color> layers;
      for (size_t j = i + 1; j-- > 0;) {
        const Image* img = all[j].object->GetComponent<Image>();
        if (!img || !img->enabled() || img->color.a <= 0.02f || !Contains(all[j].rect, at)) continue;
        if (!ShownWith(all[j].object, all[i].object)) continue;
        if (img->VisibleFill() < 1 && j != i) continue;  // a bar's fill is not a panel
        Color c = img->color;
        std::string pic = img->sprite.empty() ? img->texture : img->sprite;
        if (!pic.empty()) {
          const bool light = Luminance(text->color) > Luminance(sprites.Average(pic));
          Color px = sprites.Under(pic, all[j].rect, all[i].rect, light);
          c = {c.r * px.r, c.g * px.g, c.b * px.b, c.a * px.a};
          if (c.a <= 0.02f) continue;  // the picture is clear under the text
        }
        layers.push_back(c);
        if (c.a >= 0.99f) break;
      }
      for (auto it = layers.rbegin(); it != layers.rend(); ++it) under = Over(*it, under);
      const Color seen = Over(text->color, under);
      const float ratio = Contrast(seen, under);
      if (ratio < 4.5f) {
        char line[512];
        std::snprintf(line, sizeof line, "%s %s \"%s\": %.2f:1 (%s on %s)", scene.c_str(), all[i].object->Path().c_str(),
                      text->text.substr(0, 40).c_str(), ratio, Hex(seen).c_str(), Hex(under).c_str());
        faults.push_back(line);
      }
    }
  }
  EXPECT_GT(measured, 50u) << "the game's screens hold texts";
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " texts below 4.5:1:\n" << all;
}

// At a wide phone, a classic 16:9 and an old 4:3 tablet, buttons shown together never cover
// one another (a press would land on the wrong one).
TEST_F(Screens, ButtonsShownTogetherDoNotOverlapAtAnyPhoneShape) {
  std::vector<std::string> faults;
  const Vec2 shapes[] = {{2340, 1080}, {1920, 1080}, {1440, 1080}};
  for (const std::string& scene : SceneNames()) {
    if (!Load(scene)) continue;
    for (Vec2 screen : shapes) {
      Screen::Set(*engine, static_cast<int>(screen.x), static_cast<int>(screen.y));
      std::vector<Element> buttons;
      for (const Element& el : AllElements(*engine, screen))
        if (el.object->GetComponent<Button>() && el.rect.size.x > 0 && el.rect.size.y > 0) buttons.push_back(el);
      for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
          const Element &a = buttons[i], &b = buttons[j];
          if (IsAncestorOrSelf(a.object, b.object) || IsAncestorOrSelf(b.object, a.object)) continue;
          if (!ShownWith(a.object, b.object) || !ShownWith(b.object, a.object)) continue;
          float w = std::min(a.rect.max().x, b.rect.max().x) - std::max(a.rect.min.x, b.rect.min.x);
          float h = std::min(a.rect.max().y, b.rect.max().y) - std::max(a.rect.min.y, b.rect.min.y);
          if (w > 4 && h > 4) {
            char line[512];
            std::snprintf(line, sizeof line, "%s at %.0fx%.0f: %s and %s overlap by %.0fx%.0f px", scene.c_str(), screen.x, screen.y,
                          a.object->Path().c_str(), b.object->Path().c_str(), w, h);
            faults.push_back(line);
          }
        }
    }
  }
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " overlaps:\n" << all;
}
