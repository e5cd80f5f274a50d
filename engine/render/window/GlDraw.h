#pragma once
// The window's drawing passes, kept apart from the SDL window itself. All need the window's
// GL context current. Counts of draw calls and triangles go to Stats for the F3 readout.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/window/UiLayout.h"

namespace ish {
class Button;
class Camera;
class Engine;
}  // namespace ish

namespace ish::gl {

class DrawList;
class Font;
class GlMeshes;
class UiBatch;
struct SceneScan;

struct Stats {
  int drawCalls = 0;
  size_t triangles = 0;
};

// Textures and sprites by asset name, read once from <data>/textures/<name>.png.
class Textures {
 public:
  explicit Textures(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;
  // The GL texture of a name (0 when there is no such file; logged once by the caller).
  unsigned Get(const std::string& name);
  // A soft round dot for particles without a sprite.
  unsigned Dot();
  // Names asked for that had no file.
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  std::filesystem::path folder_;
  std::map<std::string, unsigned> byName_;
  std::vector<std::string> missing_;
  unsigned dot_ = 0;
};

struct Painter {
  Textures& textures;
  const Font& font;
  Stats& stats;
  const Button* pressed = nullptr;  // the button the pointer is holding down
  GlMeshes* meshes = nullptr;       // the world pass's uploaded meshes
  DrawList* list = nullptr;         // the world pass's gathered meshes (kept for its bounds)
  UiBatch* ui = nullptr;            // UI quads, sent when the caller flushes
  const SceneScan* scan = nullptr;  // what this frame draws
};

// The main camera's view: sky, lit and shadowed meshes, lines, particles, world canvases.
void DrawWorld(Engine& e, const Camera& cam, int w, int h, Painter& p);
// Screen canvases over the world, back to front, queued into p.ui.
void DrawOverlayUi(Engine& e, int w, int h, Painter& p);
// UI elements queued into p.ui (pixels or a world canvas's layout units).
void DrawUiElements(const std::vector<UiElement>& elements, Painter& p);
// A filled rectangle with an optional texture (0: none), queued.
void FillRect(UiBatch& out, UiRect r, Color c, unsigned texture = 0);
// Text centred in a rectangle, wrapped to its width, queued.
void DrawText(UiBatch& out, const Font& font, const std::string& text, UiRect r, float px, Color c);

}  // namespace ish::gl
