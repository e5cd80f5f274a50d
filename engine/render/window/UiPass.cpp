/*
 * Turns collected UI elements into quads and glyphs in the Painter's UiBatch. DrawUiElements
 * handles screen and world canvases alike, as it works purely in the units of the rectangles it is
 * given; DrawText wraps and centres the labels. Nothing here flushes the batch, so the matrices
 * that count are those loaded when Flush is called.
 */
#include <GL/gl.h>

#include "engine/core/Engine.h"
#include "engine/render/window/Font.h"
#include "engine/render/window/GlDraw.h"
#include "engine/render/window/SceneScan.h"
#include "engine/render/window/UiBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ish::gl {

namespace {

// A greyed button shows its picture dimmed, as a player expects of a control that does nothing.
constexpr Color kDisabledTint{0.6f, 0.6f, 0.6f, 0.55f};
// A button held down darkens and sinks a little, so a touch is seen to land.
constexpr Color kPressedTint{0.72f, 0.72f, 0.72f, 1};
// A share of the size taken from each side: a button 100 wide moves in by 4 and is drawn 92 wide.
constexpr float kPressedInset = 0.04f;

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Greedy word wrap to `maxWidth` pixels; explicit line breaks are kept.
std::vector<std::string> WrapLines(const Font& font, const std::string& text, float px, float maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The test is <= so that text ending in a line break still yields its last, empty line: "a\n"
  // gives "a" and "".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    size_t p = 0;
    while (p <= para.size()) {
      size_t sp = para.find(' ', p);
      std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
      std::string tried = line.empty() ? word : line + " " + word;
      // A line must hold something before it can break, so a word wider than maxWidth stays whole
      // on a line of its own.
      if (!line.empty() && font.Width(tried, px) > maxWidth) {
        lines.push_back(line);
        line = word;
      } else {
        line = tried;
      }
      if (sp == std::string::npos) break;
      p = sp + 1;
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

void FillRect(UiBatch& out, UiRect r, Color c, unsigned texture) { out.Quad(r, c, texture); }

void DrawText(UiBatch& out, const Font& font, const std::string& text, UiRect r, float px, Color c) {
  // An unloaded font, empty text or a size under one pixel draws nothing.
  if (!font.loaded() || text.empty() || px < 1) return;
  std::vector<std::string> lines = WrapLines(font, text, px, r.size.x);
  float lh = font.LineHeight(px);
  // The block is centred in height: three lines of 20 around y = 100 start at 130 and run
  // downwards, as y points up.
  float top = r.center().y + lh * static_cast<float>(lines.size()) * 0.5f;
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = r.center().x - font.Width(lines[i], px) * 0.5f;
    // Half the spare line height goes above the glyphs: with lh 20 and px 16, the baseline is 2
    // plus the ascent below the line's top.
    float baseline = top - lh * static_cast<float>(i) - (lh - px) * 0.5f - font.Ascent(px);
    font.Draw(lines[i], x, baseline, px, c, out);
  }
}

void DrawUiElements(const std::vector<UiElement>& elements, Painter& p) {
  for (const UiElement& el : elements) {
    UiRect r = el.rect;
    const Button* b = el.object->GetComponent<Button>();
    const bool pressed = b && b == p.pressed;
    if (pressed) {
      Vec2 inset = r.size * kPressedInset;
      r = {r.min + inset, r.size - inset * 2};
    }
    if (const Image* img = el.object->GetComponent<Image>(); img && img->enabled()) {
      Color c = img->color;
      // The disabled tint takes precedence, so a button that is both disabled and pressed looks
      // disabled.
      if (b && !b->interactable) c = Mul(c, kDisabledTint);
      else if (pressed) c = Mul(c, kPressedTint);
      const std::string& name = img->sprite.empty() ? img->texture : img->sprite;
      unsigned tex = p.textures.Get(name);
      float fill = img->VisibleFill();
      // The bar fills from the left. With fill 0.25 a 200 wide picture shows its left 50 with u
      // from 0 to 0.25, cropped instead of squeezed.
      UiRect shown{r.min, {r.size.x * fill, r.size.y}};
      // A partly filled sprite shows the matching part of the picture.
      if (fill > 0) p.ui->Quad(shown, c, tex, {0, 0}, {tex ? fill : 1, 1});
    }
    // Text is queued after the image of the same element, so it lies on top.
    const Text* text = el.object->GetComponent<Text>();
    if (!text || !text->enabled() || text->text.empty()) continue;
    Color tc = text->color;
    // The button is looked up through the parents, so a label on a child object dims together with
    // its disabled button.
    if (const Button* owner = HandlerAt<Button>(el.object); owner && !owner->interactable) tc.a *= 0.6f;
    // The font size is in layout units and the scale makes it pixels. The pressed shrink applies
    // to text on the button's own object, not on a child.
    DrawText(*p.ui, p.font, text->text, r, static_cast<float>(text->fontSize) * el.scale * (pressed ? 0.96f : 1.0f), tc);
  }
}

void DrawOverlayUi(Engine&, int w, int h, Painter& p) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one pixel with the origin at the bottom left, matching the rectangles from
  // CollectUi.
  glOrtho(0, w, 0, h, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // This queues without drawing; the batch must be flushed while these matrices are still loaded.
  DrawUiElements(CollectUi(p.scan->canvases, {static_cast<float>(w), static_cast<float>(h)}), p);
}

}  // namespace ish::gl
