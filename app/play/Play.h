#pragma once
// `ironshift play`: the game in a desktop window, from its first scene, at the display's pace.
#include <filesystem>

namespace ish {

class Host;

struct PlayOptions {
  int width = 1280, height = 720;   ///< window size in pixels
  long long frames = 0;             ///< stop after this many frames; 0: until the player quits
  float fixedDt = 0;                ///< real seconds per frame; 0: the measured frame time
  std::filesystem::path screenshot; ///< PNG of the last frame; empty: none
  std::filesystem::path script;     ///< console commands run after the first scene loads; empty: none
  bool vsync = true;                ///< false: frames are not held to the display's refresh
  bool readout = false;             ///< start with the frame readout (F3) shown
};

// Why this build cannot open a window (SDL2 or OpenGL was not found), or null when it can.
const char* NoWindowReason();

// Exit status: 0 after a clean quit, 1 when the window, a scene load or the screenshot failed.
int Play(Host& host, const PlayOptions& options);

}  // namespace ish
