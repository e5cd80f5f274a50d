/*
 * Forwards the Open and Close button calls to the shared show and hide helpers for one target,
 * keeping no open state itself.
 */
#include "game/frontend/PanelSwitch.h"

#include "game/frontend/FrontendUtil.h"

namespace ish {

ISH_COMPONENT(PanelSwitch)

void PanelSwitch::Bind(TypeBuilder<PanelSwitch>& b) {
  b.Field("target", &PanelSwitch::target).Method("Open", &PanelSwitch::Open).Method("Close", &PanelSwitch::Close);
}

void PanelSwitch::Open() { Show(target, *this, "target"); }
void PanelSwitch::Close() { Hide(target, *this, "target"); }

}  // namespace ish
