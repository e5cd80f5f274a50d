#pragma once
// A picture in its rectangle: a sprite (or a texture) tinted by `color`, of which the part
// `fillAmount` is drawn (bars and clocks), filled left to right.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Image : public Component {
 public:
  std::string sprite;    ///< sprite asset name; empty: a plain rectangle of `color`
  std::string texture;   ///< texture asset name, drawn when no sprite is set
  Color color;           ///< tint; default white
  float fillAmount = 1;  ///< 0..1 of the picture drawn; default 1

  // The drawn fraction: fillAmount held to 0..1, so a bar set past its ends stays whole or empty.
  float VisibleFill() const { return Clamp01(fillAmount); }

  static void Bind(TypeBuilder<Image>& b);
};

}  // namespace ish
