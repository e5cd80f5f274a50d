/*
 * Publishes the first live picture switcher through the static instance and clears it when that
 * one is destroyed.
 */
#include "game/effects/Change_SpriteImage.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace ish {

ISH_COMPONENT(Change_SpriteImage)

void Change_SpriteImage::Bind(TypeBuilder<Change_SpriteImage>& b) {
  b.Field("img", &Change_SpriteImage::img).Field("btn", &Change_SpriteImage::btn).Field("arrows", &Change_SpriteImage::arrows);
}

void Change_SpriteImage::Awake() {
  if (!instance) instance = this;
}

void Change_SpriteImage::OnDestroy() {
  // A later duplicate is not the instance, so destroying it leaves the first one registered.
  if (instance == this) instance = nullptr;
}

}  // namespace ish
