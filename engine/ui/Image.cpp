/*
 * Registers the picture's fields for reflection; fillAmount is bound unclamped, and VisibleFill
 * limits it when read.
 */
#include "engine/ui/Image.h"

namespace ish {

ISH_COMPONENT(Image)

void Image::Bind(TypeBuilder<Image>& b) {
  b.Field("sprite", &Image::sprite)
      .Field("texture", &Image::texture)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount);
}

}  // namespace ish
