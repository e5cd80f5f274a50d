#pragma once
// A line or block of text drawn in its rectangle.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Text : public Component {
 public:
  std::string text;
  Color color{0.2f, 0.2f, 0.2f, 1};  ///< default dark grey
  int fontSize = 14;                 ///< layout units; default 14
  std::string font;                  ///< font asset name; empty: the default font

  static void Bind(TypeBuilder<Text>& b);
};

}  // namespace ish
