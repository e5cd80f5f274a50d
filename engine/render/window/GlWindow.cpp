#include "engine/render/window/GlWindow.h"

#include <GL/gl.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/window/Font.h"
#include "engine/render/window/LineRibbon.h"
#include "engine/render/window/Mat4.h"
#include "engine/render/window/UiLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ish {

namespace {

// A greyed button shows its picture dimmed, as a player expects of a control that does nothing.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Mix(Color a, Color b, float k) {
  return {LerpF(a.r, b.r, k), LerpF(a.g, b.g, k), LerpF(a.b, b.b, k), LerpF(a.a, b.a, k)};
}

// Whether the camera draws the object's layer.
bool Seen(const Camera& cam, const GameObject& g) {
  return g.layer >= 0 && g.layer <= 31 && ((cam.cullingMask >> g.layer) & 1);
}

// Camera::main, else the deepest active camera: a splash screen's camera is often untagged.
Camera* ViewCamera(const Engine& e) {
  if (Camera* c = Camera::main(e)) return c;
  Camera* best = nullptr;
  for (Camera* c : e.FindObjectsOfType<Camera>())
    if (c->enabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

// Greedy word wrap to `maxWidth` pixels; explicit line breaks are kept.
std::vector<std::string> WrapLines(const gl::Font& font, const std::string& text, float px, float maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    size_t p = 0;
    while (p <= para.size()) {
      size_t sp = para.find(' ', p);
      std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
      std::string tried = line.empty() ? word : line + " " + word;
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

struct GlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool sdlStarted = false;
  bool vsync = false;
  int refresh = 60;
  std::unique_ptr<gl::Font> font = std::make_unique<gl::Font>();
  UiPointer pointer;

  Vec2 PixelOf(int x, int y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
  }
  void SyncScreen(Engine& e) const {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    Screen::Set(e, dw, dh);
  }
  void DrawWorld(Engine& e, int w, int h);
  void DrawLines(Engine& e, const Camera& cam);
  bool DrawRibbon(LineRenderer& l);
  GLuint ArrowTexture();
  GLuint arrows = 0;
  void DrawUi(Engine& e, int w, int h);
};

GlWindow::GlWindow() : impl_(std::make_unique<Impl>()) {}

GlWindow::~GlWindow() {
  impl_->font.reset();  // its texture goes with the context, so free it first
  if (impl_->arrows && impl_->context) glDeleteTextures(1, &impl_->arrows);
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->sdlStarted) SDL_Quit();
}

bool GlWindow::Open(Engine& e, const std::string& title, int width, int height, std::string& err) {
  Impl& m = *impl_;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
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
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) {
    err = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  m.context = SDL_GL_CreateContext(m.window);
  if (!m.context) {
    err = std::string("no OpenGL: ") + SDL_GetError();
    return false;
  }
  m.vsync = SDL_GL_SetSwapInterval(1) == 0;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(m.window), &mode) == 0 && mode.refresh_rate > 0)
    m.refresh = mode.refresh_rate;
  std::string fontErr = "no font file found";
  for (const char* f : kFontFiles)
    if (m.font->Load(f, fontErr)) break;
  if (!m.font->loaded()) e.log().Warn("window: texts are not drawn ({})", fontErr);
  m.SyncScreen(e);
  return true;
}

void GlWindow::PumpEvents(Engine& e) {
  Impl& m = *impl_;
  if (!m.window) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: e.Quit(); break;
      case SDL_KEYDOWN:
        if (ev.key.keysym.sym == SDLK_ESCAPE) e.Quit();
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m.SyncScreen(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) m.pointer.Down(e, m.PixelOf(ev.button.x, ev.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) m.pointer.Up(e, m.PixelOf(ev.button.x, ev.button.y));
        break;
      default: break;
    }
  }
}

void GlWindow::Render(Engine& e) {
  Impl& m = *impl_;
  if (!m.context) return;
  int w = Screen::Width(e), h = Screen::Height(e);
  glViewport(0, 0, w, h);
  m.DrawWorld(e, w, h);
  m.DrawUi(e, w, h);
}

void GlWindow::Impl::DrawWorld(Engine& e, int w, int h) {
  Camera* cam = ViewCamera(e);
  Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam) return;

  const Transform& ct = cam->transform();
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(gl::Perspective(Clamp(cam->fieldOfView, 1.0f, 179.0f), static_cast<float>(w) / static_cast<float>(h),
                                std::max(cam->nearClipPlane, 1e-3f), std::max(cam->farClipPlane, 0.01f))
                    .data());
  // The world is left-handed (+z forward); GL looks down -z, so the view mirrors z.
  gl::Mat4 flip;
  flip.at(2, 2) = -1;
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf((flip * gl::InverseRigid(ct.position(), ct.rotation())).data());

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  // One-sided: the primitives' windings are not kept consistent, and the mirrored view flips them.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  const float sun[4] = {-0.4f, 1.0f, -0.6f, 0};  // towards the light, in world space
  const RenderSettings* settings = RenderSettings::Current(e);
  const Color amb = settings ? settings->ambientLight : Color{0.35f, 0.35f, 0.38f, 1};
  const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1}, ambient[4] = {amb.r, amb.g, amb.b, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, sun);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  if (settings && settings->fog) {
    const float fogColor[4] = {settings->fogColor.r, settings->fogColor.g, settings->fogColor.b, 1};
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogf(GL_FOG_DENSITY, std::max(settings->fogDensity, 0.0f));
    glFogfv(GL_FOG_COLOR, fogColor);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);

  for (MeshRenderer* r : e.FindObjectsOfType<MeshRenderer>()) {
    GameObject* g = r->gameObject();
    const MeshFilter* f = g->GetComponent<MeshFilter>();
    if (!r->enabled() || !f || !Seen(*cam, *g)) continue;
    MeshPtr mesh = f->sharedMesh();
    if (!mesh || mesh->vertices.empty() || mesh->normals.size() != mesh->vertices.size()) continue;
    const std::vector<MaterialPtr>& mats = r->sharedMaterials();
    glPushMatrix();
    glMultMatrixf(LocalToWorldMatrix(g->transform()).data());
    glVertexPointer(3, GL_FLOAT, sizeof(Vec3), mesh->vertices.data());
    glNormalPointer(GL_FLOAT, sizeof(Vec3), mesh->normals.data());
    for (int k = 0; k < mesh->subMeshCount(); ++k) {
      Color c = r->color;
      if (!mats.empty()) {
        const MaterialPtr& mat = mats[static_cast<size_t>(std::min<int>(k, static_cast<int>(mats.size()) - 1))];
        if (mat) c = Mul(c, mat->color);
      }
      std::vector<uint32_t> tris = mesh->Triangles(k);
      if (tris.empty()) continue;
      glColor4f(c.r, c.g, c.b, c.a);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(tris.size()), GL_UNSIGNED_INT, tris.data());
    }
    glPopMatrix();
  }
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_LIGHTING);
  DrawLines(e, *cam);
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
}

// Lines are drawn a few pixels wide whatever their width in metres: enough to aim by.
void GlWindow::Impl::DrawLines(Engine& e, const Camera& cam) {
  glLineWidth(3);
  for (LineRenderer* l : e.FindObjectsOfType<LineRenderer>()) {
    GameObject* g = l->gameObject();
    if (!l->enabled() || l->positions.size() < 2 || !Seen(cam, *g)) continue;
    if (DrawRibbon(*l)) continue;
    glPushMatrix();
    if (!l->useWorldSpace) {
      const Transform& t = g->transform();
      glMultMatrixf(gl::Trs(t.position(), t.rotation(), t.lossyScale()).data());
    }
    glBegin(l->loop ? GL_LINE_LOOP : GL_LINE_STRIP);
    const float last = static_cast<float>(l->positions.size() - 1);
    for (size_t i = 0; i < l->positions.size(); ++i) {
      float k = static_cast<float>(i) / last;
      Color c = Mul(l->color, Mix(l->startColor, l->endColor, k));
      glColor4f(c.r, c.g, c.b, c.a);
      glVertex3f(l->positions[i].x, l->positions[i].y, l->positions[i].z);
    }
    glEnd();
    glPopMatrix();
  }
  glLineWidth(1);
}

// Chevrons pointing along the texture's u, on a faint base: the look of a line that leads.
GLuint GlWindow::Impl::ArrowTexture() {
  if (arrows) return arrows;
  constexpr int kSize = 64;
  std::vector<unsigned char> px(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float s = (static_cast<float>(x) + 0.5f) / kSize, t = (static_cast<float>(y) + 0.5f) / kSize;
      float tip = 0.25f + 0.45f * (1.0f - std::abs(2.0f * t - 1.0f));
      px[static_cast<size_t>((y * kSize + x) * 4 + 3)] = std::abs(s - tip) < 0.13f ? 255 : 70;
    }
  glGenTextures(1, &arrows);
  glBindTexture(GL_TEXTURE_2D, arrows);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return arrows;
}

// A world-space line whose material names a texture is laid on the ground as a strip as wide
// as the line, its texture tiled and scrolled as the material says.
bool GlWindow::Impl::DrawRibbon(LineRenderer& l) {
  Material* mat = l.useWorldSpace ? l.sharedMaterial() : nullptr;
  if (!mat || mat->mainTexture.empty()) return false;
  std::vector<gl::RibbonVertex> strip =
      gl::BuildRibbon(l.positions, l.startWidth, l.endWidth, mat->mainTextureScale, mat->mainTextureOffset);
  if (strip.empty()) return true;
  Color c = Mul(l.color, Mul(mat->color, l.startColor));
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, ArrowTexture());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor4f(c.r, c.g, c.b, c.a);
  glBegin(GL_TRIANGLE_STRIP);
  for (const gl::RibbonVertex& v : strip) {
    glTexCoord2f(v.uv.x, v.uv.y);
    glVertex3f(v.position.x, v.position.y, v.position.z);
  }
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  return true;
}

void GlWindow::Impl::DrawUi(Engine& e, int w, int h) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, w, 0, h, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const UiElement& el : CollectUi(e, {static_cast<float>(w), static_cast<float>(h)})) {
    const UiRect& r = el.rect;
    if (const Image* img = el.object->GetComponent<Image>(); img && img->enabled()) {
      Color c = img->color;
      if (const Button* b = el.object->GetComponent<Button>(); b && !b->interactable) c = Mul(c, kDisabledTint);
      float x1 = r.min.x + r.size.x * img->VisibleFill();
      glColor4f(c.r, c.g, c.b, c.a);
      glRectf(r.min.x, r.min.y, x1, r.max().y);
    }
    const Text* text = el.object->GetComponent<Text>();
    if (!text || !text->enabled() || text->text.empty() || !font->loaded()) continue;
    float px = static_cast<float>(text->fontSize) * el.scale;
    if (px < 1) continue;
    std::vector<std::string> lines = WrapLines(*font, text->text, px, r.size.x);
    float lh = font->LineHeight(px);
    float top = r.center().y + lh * static_cast<float>(lines.size()) * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
      float x = r.center().x - font->Width(lines[i], px) * 0.5f;
      float baseline = top - lh * static_cast<float>(i) - (lh - px) * 0.5f - font->Ascent(px);
      font->Draw(lines[i], x, baseline, px, text->color);
    }
  }
}

void GlWindow::Present() {
  if (impl_->context) SDL_GL_SwapWindow(impl_->window);
}

bool GlWindow::SaveScreenshot(const std::filesystem::path& file, std::string& err) {
  if (!impl_->context) {
    err = "no window";
    return false;
  }
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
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

double GlWindow::Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void GlWindow::Wait(double seconds) {
  if (seconds > 0) SDL_Delay(static_cast<uint32_t>(seconds * 1000));
}

}  // namespace ish
