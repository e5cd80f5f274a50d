/*
 * Binds the two crossroad fields to scene data; no other behaviour is defined here.
 */
#include "game/effects/LightManager.h"

namespace ish {

ISH_COMPONENT(LightManager)

void LightManager::Bind(TypeBuilder<LightManager>& b) {
  b.Field("TCrossroad", &LightManager::TCrossroad).Field("standardCrossroad", &LightManager::standardCrossroad);
}

}  // namespace ish
