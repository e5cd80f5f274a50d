/*
 * When its object is enabled and EnableMessageService is set, shows EnableMessage, hides the HUD
 * through UIManager and sets the time scale to 0.
 */
#include "game/gameplay/UserMessages.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "game/gameplay/UIManager.h"

namespace ish {

ISH_COMPONENT(UserMessages)

void UserMessages::Bind(TypeBuilder<UserMessages>& b) { BindCommon(b); }

void UserMessages::OnEnable() {
  if (!EnableMessageService) return;
  Say(EnableMessage);
  if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->SetHudVisible(false);
  engine().time().timeScale = 0;
}

}  // namespace ish
