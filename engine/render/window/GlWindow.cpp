/*
 * Opens an SDL window with a GL context, feeds its input to the engine and draws each frame. Open
 * must succeed before there is anything to draw; after that a frame runs PumpEvents, Render, then
 * Present, with SaveScreenshot between the last two. Render scans the scene, draws the world
 * directly, then queues the UI, overlays and readout into one batch flushed at the end. Impl holds
 * the window, the GL objects and the registered handlers that these steps share.
 */
#include "engine/render/window/GlWindow.h"

#include <GL/gl.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/window/DrawList.h"
#include "engine/render/window/Font.h"
#include "engine/render/window/GlDraw.h"
#include "engine/render/window/GlMeshes.h"
#include "engine/render/window/SceneScan.h"
#include "engine/render/window/UiBatch.h"
#include "engine/render/window/UiLayout.h"

namespace ish {

namespace {

// Tried in order; the first that loads is used.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Lends the frame's painter to overlay callbacks. It lives only for one Render call, so a callback
// must not keep a reference to it.
class GlOverlay : public OverlayPainter {
 public:
  GlOverlay(int w, int h, gl::Painter& p) : w_(w), h_(h), p_(p) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  void Rect(UiRect r, Color c, const std::string& sprite) override {
    gl::FillRect(*p_.ui, r, c, sprite.empty() ? 0 : p_.textures.Get(sprite));
  }
  void RoundRect(UiRect r, Color c, float radius) override {
    // The radius is held to half the shorter side, or the corner arcs would cross: a 100 by 20
    // panel asking for 16 gets 10.
    radius = std::min({radius, r.size.x * 0.5f, r.size.y * 0.5f});
    constexpr int kSteps = 6;
    std::vector<Vec2> outline;
    const Vec2 centres[4] = {{r.max().x - radius, r.max().y - radius}, {r.min.x + radius, r.max().y - radius},
                             {r.min.x + radius, r.min.y + radius}, {r.max().x - radius, r.min.y + radius}};
    // Walks the corners counter-clockwise from the top right, each a quarter turn of 7 points, 28
    // in all. Corner 1 at step 3 gives 1.5 quarter turns, or 135 degrees, the middle of the
    // top-left arc.
    for (int corner = 0; corner < 4; ++corner)
      for (int i = 0; i <= kSteps; ++i) {
        float a = (static_cast<float>(corner) + static_cast<float>(i) / kSteps) * kPi * 0.5f;
        outline.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
      }
    p_.ui->Fan(outline, c);
  }
  void Text(const std::string& text, UiRect r, float px, Color c) override {
    gl::DrawText(*p_.ui, p_.font, text, r, px, c);
  }
  float TextWidth(const std::string& text, float px) const override { return p_.font.Width(text, px); }

 private:
  int w_, h_;
  gl::Painter& p_;
};

}  // namespace

struct GlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool sdlStarted = false;
  bool vsync = false;
  bool readout = false;
  int refresh = 60;
  std::unique_ptr<gl::Font> font = std::make_unique<gl::Font>();
  std::unique_ptr<gl::Textures> textures;
  std::unique_ptr<gl::GlMeshes> meshes = std::make_unique<gl::GlMeshes>();
  std::unique_ptr<gl::UiBatch> ui = std::make_unique<gl::UiBatch>();
  gl::DrawList drawList;
  gl::SceneScan scan;
  // How many of the textures' missing names have been logged; the list only grows, so the rest are
  // new.
  size_t missingLogged = 0;
  UiPointer pointer;
  std::vector<std::function<void(OverlayPainter&)>> overlays;
  std::vector<std::function<bool(Vec2)>> clickHandlers;
  std::vector<std::function<bool(Engine&)>> backHandlers;
  std::vector<std::function<void(Engine&, const SDL_Event&)>> eventHandlers;
  FrameStats stats;
  // Start time of the previous Render; 0 until the first one.
  double lastRender = 0;

  // SDL reports the mouse in window units from the top left, while the UI wants drawable pixels
  // from the bottom left. In a 1280 by 720 window with a 2560 by 1440 drawable, a click at (100,
  // 50) becomes (200, 1340).
  Vec2 PixelOf(int x, int y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
  }
  // Uses the drawable size, which on high-DPI displays is larger than the window size, so that
  // Screen agrees with PixelOf and the viewport.
  void SyncScreen(Engine& e) const {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    Screen::Set(e, dw, dh);
  }
  // Handlers are asked in the order added, and the first to take the click keeps it from the rest.
  bool ClickTaken(Vec2 px) const {
    for (auto& h : clickHandlers)
      if (h(px)) return true;
    return false;
  }
  void DrawReadout(gl::Painter& p, int w, int h) const;
};

GlWindow::GlWindow() : impl_(std::make_unique<Impl>()) {}

GlWindow::~GlWindow() {
  impl_->font.reset();  // their textures go with the context, so free them first
  impl_->textures.reset();
  impl_->meshes.reset();
  impl_->ui.reset();
  // The context goes before the window it was made for.
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// On failure the parts already made stay in Impl, and the destructor releases just those. A
// missing font is only a warning, so the window still opens without text.
bool GlWindow::Open(Engine& e, const Options& o, std::string& err) {
  Impl& m = *impl_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    err = std::string("no display: ") + SDL_GetError();
    return false;
  }
  m.sdlStarted = true;
  // Without a display SDL falls back to a window nobody sees; take that only when asked for.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    err = "no display (set DISPLAY or WAYLAND_DISPLAY; SDL_VIDEODRIVER=offscreen opens an unseen window)";
    return false;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // shadows darken each pixel once
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  m.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!m.window) {
    err = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  m.context = SDL_GL_CreateContext(m.window);
  if (!m.context) {
    err = std::string("no OpenGL: ") + SDL_GetError();
    return false;
  }
  // True only when vsync was asked for and the driver accepted it; otherwise the caller has to
  // pace the frames.
  m.vsync = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(m.window), &mode) == 0 && mode.refresh_rate > 0)
    m.refresh = mode.refresh_rate;
  std::string fontErr = "no font file found";
  // Loading needs the context made above. If every file fails, fontErr holds the reason given for
  // the last one.
  for (const char* f : kFontFiles)
    if (m.font->Load(f, fontErr)) break;
  if (!m.font->loaded()) e.log().Warn("window: texts are not drawn ({})", fontErr);
  m.ui->SetWhite(m.font->texture(), m.font->whiteTexel());
  m.textures = std::make_unique<gl::Textures>((o.data.empty() ? DefaultDataRoot() : o.data) / "textures");
  // Gives the engine the real drawable size, which may differ from the size asked for.
  m.SyncScreen(e);
  return true;
}

// Handlers come first, then the button the current UI offers for going back. The result is false
// when there is no such button or its Press returns false.
bool GlWindow::Back(Engine& e) {
  for (auto& h : impl_->backHandlers)
    if (h(e)) return true;
  Button* b = BackTarget(CollectUi(e, Screen::Size(e)));
  return b && b->Press();
}

void GlWindow::PumpEvents(Engine& e) {
  Impl& m = *impl_;
  if (!m.window) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    for (auto& h : m.eventHandlers) h(e, ev);
    switch (ev.type) {
      case SDL_QUIT: e.Quit(); break;
      case SDL_KEYDOWN:
        // A held key sends repeats; skipping them makes one press go back once and toggle the
        // readout once.
        if (ev.key.repeat) break;
        if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) Back(e);
        if (ev.key.keysym.sym == SDLK_F3) m.readout = !m.readout;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m.SyncScreen(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) {
          Vec2 px = m.PixelOf(ev.button.x, ev.button.y);
          // A click taken by a handler never reaches the pointer as a press, though its release is
          // still passed on below.
          if (!m.ClickTaken(px)) m.pointer.Down(e, px);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) m.pointer.Up(e, m.PixelOf(ev.button.x, ev.button.y));
        break;
      default: break;
    }
  }
}

// Runs before Render stores this frame's figures, so the world and UI times, draws and triangles
// are the previous frame's, while frameMs is already new. It is 0 on the first frame, which the
// fps division guards against.
void GlWindow::Impl::DrawReadout(gl::Painter& p, int w, int h) const {
  char line[160];
  std::snprintf(line, sizeof line, "%.1f ms  %.0f fps  |  world %.1f ms  ui %.1f ms  |  %d draws  %zu tris",
                stats.frameMs, stats.frameMs > 0 ? 1000.0 / stats.frameMs : 0.0, stats.worldMs, stats.uiMs,
                stats.drawCalls, stats.triangles);
  const float px = 18;
  float tw = font->Width(line, px);
  // At height 720 the box spans 686 to 712, leaving 8 pixels above it; the text gets 10 pixels of
  // room on each side.
  UiRect r{{8, static_cast<float>(h) - 34}, {tw + 20, 26}};
  gl::FillRect(*p.ui, r, Color{0, 0, 0, 0.75f});
  gl::DrawText(*p.ui, *font, line, r, px, Color{1, 1, 0.6f, 1});
  (void)w;
  (void)p;
}

void GlWindow::Render(Engine& e) {
  Impl& m = *impl_;
  if (!m.context) return;
  const double start = Seconds();
  // Measured from start to start, so it includes events, the swap and any waiting between frames.
  if (m.lastRender > 0) m.stats.frameMs = (start - m.lastRender) * 1000.0;
  m.lastRender = start;
  // Names that went missing while drawing are logged at the start of the next frame, once each.
  if (m.textures->missing().size() > m.missingLogged) {
    for (size_t i = m.missingLogged; i < m.textures->missing().size(); ++i)
      e.log().Warn("window: no texture data/textures/{}.png", m.textures->missing()[i]);
    m.missingLogged = m.textures->missing().size();
  }
  int w = Screen::Width(e), h = Screen::Height(e);
  gl::Stats counts;
  gl::Painter painter{*m.textures, *m.font, counts, m.pointer.held(), m.meshes.get(), &m.drawList, m.ui.get(), &m.scan};
  glViewport(0, 0, w, h);
  // Must come before the drawing: it finds the camera, and the painter hands the same scan to the
  // passes.
  m.scan.Run(e);
  Camera* cam = m.scan.camera;
  // Without a camera the world is skipped and the UI is drawn over black.
  Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (cam) gl::DrawWorld(e, *cam, w, h, painter);
  const double worldDone = Seconds();
  gl::DrawOverlayUi(e, w, h, painter);
  GlOverlay overlay(w, h, painter);
  for (auto& draw : m.overlays) draw(overlay);
  if (m.readout) m.DrawReadout(painter, w, h);
  // Sends the queued quads and adds them to the counts, so the figures are copied into stats only
  // afterwards.
  m.ui->Flush(counts.drawCalls, counts.triangles);
  // Both are processor time spent issuing commands; the graphics card may still be working on
  // them.
  m.stats.worldMs = (worldDone - start) * 1000.0;
  m.stats.uiMs = (Seconds() - worldDone) * 1000.0;
  m.stats.drawCalls = counts.drawCalls;
  m.stats.triangles = counts.triangles;
}

// The four Add methods only append, and a handler cannot be removed. A running handler must not
// add another of its own kind, as that could invalidate the loop calling it.
void GlWindow::AddOverlay(std::function<void(OverlayPainter&)> draw) { impl_->overlays.push_back(std::move(draw)); }
void GlWindow::AddClickHandler(std::function<bool(Vec2)> h) { impl_->clickHandlers.push_back(std::move(h)); }
void GlWindow::AddBackHandler(std::function<bool(Engine&)> h) { impl_->backHandlers.push_back(std::move(h)); }
void GlWindow::AddEventHandler(std::function<void(Engine&, const SDL_Event&)> h) {
  impl_->eventHandlers.push_back(std::move(h));
}
const GlWindow::FrameStats& GlWindow::lastFrame() const { return impl_->stats; }
void GlWindow::ShowReadout(bool on) { impl_->readout = on; }
bool GlWindow::readoutShown() const { return impl_->readout; }

void GlWindow::Present() {
  if (impl_->context) SDL_GL_SwapWindow(impl_->window);
}

// Reads the back buffer, whose contents are undefined after a swap.
bool GlWindow::SaveScreenshot(const std::filesystem::path& file, std::string& err) {
  if (!impl_->context) {
    err = "no window";
    return false;
  }
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  // Rows must be packed tightly: at width 1366 a row is 4098 bytes, and the default alignment of 4
  // would pad it to 4100 and write past the end of the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  stbi_flip_vertically_on_write(1);  // GL rows run bottom-up
  if (!stbi_write_png(file.string().c_str(), w, h, 3, rgb.data(), w * 3)) {
    err = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool GlWindow::vsync() const { return impl_->vsync; }
int GlWindow::refreshRate() const { return impl_->refresh; }

// The starting point is arbitrary, so only differences between two readings mean anything.
double GlWindow::Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void GlWindow::Wait(double seconds) {
  // Fractions of a millisecond are cut off: 0.0167 seconds asks for 16 ms.
  if (seconds > 0) SDL_Delay(static_cast<uint32_t>(seconds * 1000));
}

}  // namespace ish
