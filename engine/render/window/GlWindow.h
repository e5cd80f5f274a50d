#pragma once
// The desktop window: an SDL2 window with an OpenGL context, drawing the main camera's view of
// the primitives and the UI on top at frame step 7, and turning mouse clicks into UI presses.
// Events are handled between frames (PumpEvents), as a player's input arrives before a frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Module.h"

namespace ish {

class GlWindow : public Module {
 public:
  GlWindow();
  ~GlWindow() override;
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Opens the window and sets the engine's Screen to its drawable size. False, with the
  // reason, when there is no display or no OpenGL.
  bool Open(Engine& e, const std::string& title, int width, int height, std::string& err);

  // Handles pending window events: clicks press buttons, a resize sets the Screen, Escape or
  // closing the window asks the engine to quit.
  void PumpEvents(Engine& e);
  // Sees every window event (an SDL_Event) before the window handles it: the input feed.
  void SetEventListener(std::function<void(const void* sdlEvent)> listener);
  void Render(Engine& e) override;
  // Shows the frame just drawn.
  void Present();
  // Writes the frame just drawn (before Present) as a PNG.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& err);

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
