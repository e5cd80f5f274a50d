#pragma once
// The desktop window: an SDL2 window with an OpenGL context, drawing the main camera's view
// and the UI on top at frame step 7, and turning mouse clicks into UI presses. Events are
// handled between frames (PumpEvents), as a player's input arrives before a frame.
// Escape (and Android's back key) presses what the screen offers to go back or pause; it
// never quits: closing the window does.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Module.h"
#include "engine/ui/RectTransform.h"

union SDL_Event;

namespace ish {

// What is drawn over everything, in screen pixels with the origin at the bottom-left.
class OverlayPainter {
 public:
  virtual ~OverlayPainter() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // A filled rectangle, or a sprite from data/textures tinted by `c`.
  virtual void Rect(UiRect r, Color c, const std::string& sprite = {}) = 0;
  // A rounded panel (toasts, ad cards).
  virtual void RoundRect(UiRect r, Color c, float radius) = 0;
  // Text centred in `r`, wrapped to its width, `px` pixels tall.
  virtual void Text(const std::string& text, UiRect r, float px, Color c) = 0;
  virtual float TextWidth(const std::string& text, float px) const = 0;
};

class GlWindow : public Module {
 public:
  struct Options {
    std::string title = "Ironshift";
    int width = 1280, height = 720;
    bool vsync = true;           ///< false: frames are not held to the display's refresh
    bool hidden = false;         ///< an unseen window (benchmarks)
    std::filesystem::path data;  ///< folder holding textures/; empty: the game's data folder
  };

  GlWindow();
  ~GlWindow() override;
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Opens the window and sets the engine's Screen to its drawable size. False, with the
  // reason, when there is no display or no OpenGL.
  bool Open(Engine& e, const Options& o, std::string& err);
  bool Open(Engine& e, const std::string& title, int width, int height, std::string& err) {
    Options o;
    o.title = title;
    o.width = width;
    o.height = height;
    return Open(e, o, err);
  }

  // Handles pending window events: clicks press buttons, a resize sets the Screen, Escape
  // goes back, F3 shows the frame readout, closing the window asks the engine to quit.
  void PumpEvents(Engine& e);
  void Render(Engine& e) override;
  // Shows the frame just drawn.
  void Present();
  // Writes the frame just drawn (before Present) as a PNG.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& err);

  // Drawn over the UI each frame, in the order added.
  void AddOverlay(std::function<void(OverlayPainter&)> draw);
  // Asked first about each click (pixels, origin bottom-left); true keeps it from the UI.
  void AddClickHandler(std::function<bool(Vec2 pixel)> handler);
  // Asked first about each back key (Escape, Android's back); true keeps it from the UI.
  void AddBackHandler(std::function<bool(Engine&)> handler);
  // Sees every SDL event before the window does (keyboard and touch feeds).
  void AddEventHandler(std::function<void(Engine&, const SDL_Event&)> handler);

  // The frame readout (F3): frame time, draw calls and triangles of the last frame.
  struct FrameStats {
    double frameMs = 0;
    double worldMs = 0, uiMs = 0;  ///< time spent issuing the world and the UI
    int drawCalls = 0;
    size_t triangles = 0;
  };
  const FrameStats& lastFrame() const;
  void ShowReadout(bool on);
  bool readoutShown() const;

  // Presses what the back key presses; false when the screen offers nothing.
  bool Back(Engine& e);

  // True when buffer swaps wait for the display; otherwise the caller paces frames itself.
  bool vsync() const;
  // The display's refresh rate in hertz (60 when unknown).
  int refreshRate() const;

  // A steady clock in seconds, and a wait on it, for pacing frames when swaps do not wait.
  static double Seconds();
  static void Wait(double seconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ish
