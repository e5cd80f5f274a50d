/*
 * Registers a separate component type that binds through BindCommon and adds nothing itself.
 */
#include "game/gameplay/AlertMessages.h"

namespace ish {

ISH_COMPONENT(AlertMessages)

void AlertMessages::Bind(TypeBuilder<AlertMessages>& b) { BindCommon(b); }

}  // namespace ish
