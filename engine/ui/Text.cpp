/*
 * Registers the text's content and style fields for reflection by name.
 */
#include "engine/ui/Text.h"

namespace ish {

ISH_COMPONENT(Text)

void Text::Bind(TypeBuilder<Text>& b) {
  b.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize).Field("font", &Text::font);
}

}  // namespace ish
