#pragma once
// The screen (or window) size in pixels. Without a Screen module an engine reads the default
// 1920 x 1080 landscape phone size; tests and the window set their own.
#include "engine/core/Math.h"
#include "engine/core/Module.h"

namespace ish {

class Engine;

class Screen : public Module {
 public:
  int width = 1920;   ///< pixels
  int height = 1080;  ///< pixels

  static int Width(const Engine& e);
  static int Height(const Engine& e);
  static Vec2 Size(const Engine& e);
  // Adds the module when missing, so call it between frames (start-up, tests, the console).
  static void Set(Engine& e, int widthPixels, int heightPixels);
};

}  // namespace ish
