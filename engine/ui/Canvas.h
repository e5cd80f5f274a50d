#pragma once
// The root of a drawn UI tree. A disabled canvas draws nothing and takes no clicks.
// Its layout space is the screen scaled so a reference-resolution design keeps its
// proportions on any phone: the scale blends the width and height ratios by `matchWidthOrHeight`.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

// Overlay canvases lie over the screen; a world-space canvas is a panel in the scene (health
// bars over enemies): its own RectTransform's size is its layout size, one layout unit a metre
// before its object's scale (0.01 makes 100 units a metre), and its object places it.
enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;  ///< "ScreenSpaceOverlay" or "WorldSpace"
  int sortingOrder = 0;                   ///< higher draws on top; default 0
  Vec2 referenceResolution{1920, 1080};   ///< pixels the layout was designed for
  float matchWidthOrHeight = 0.5f;        ///< 0 follows the width ratio, 1 the height; default 0.5

  // Pixels per layout unit on a screen of the given size.
  float ScaleFactor(Vec2 screenPixels) const;
  // The layout size of the whole canvas (screen size / scale factor).
  Vec2 LayoutSize(Vec2 screenPixels) const;

  // The nearest canvas at or above `obj`, or null.
  static Canvas* Enclosing(const GameObject* obj);
  // True when every canvas at or above `obj` is enabled (a nested canvas hidden hides its part).
  static bool Shown(const GameObject* obj);

  static void Bind(TypeBuilder<Canvas>& b);
};

const char* ToString(CanvasRenderMode m);

template <>
struct FieldTraits<CanvasRenderMode, void> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "render mode"; }
  static Json ToJson(const CanvasRenderMode& m, const RefContext*) { return ToString(m); }
  static std::string FromJson(CanvasRenderMode& m, const Json& j, RefContext&) {
    for (auto v : {CanvasRenderMode::ScreenSpaceOverlay, CanvasRenderMode::WorldSpace})
      if (j.is_string() && j.get<std::string>() == ToString(v)) {
        m = v;
        return {};
      }
    return "expected \"ScreenSpaceOverlay\" or \"WorldSpace\", got " + j.dump();
  }
};

}  // namespace ish
