/*
 * Switches on the objects in toonPunch each time the component is enabled; nothing here switches
 * them off.
 */
#include "game/player/comboEffect.h"

#include "game/player/PlayerUtil.h"

namespace ish {

ISH_COMPONENT(comboEffect)

void comboEffect::Bind(TypeBuilder<comboEffect>& b) { b.Field("toonPunch", &comboEffect::toonPunch); }

void comboEffect::OnEnable() { player::SetAllOn(toonPunch, true); }

}  // namespace ish
