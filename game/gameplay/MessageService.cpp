#include "game/gameplay/MessageService.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "game/gameplay/GameManager.h"

namespace ish {

void MessageService::OnEnable() {
  if (EnableMessageService) Say(EnableMessage);
}

void MessageService::OnDisable() {
  // A scene being torn down hides everything; no prompt belongs on the way out.
  if (DisableMessageService && GameManager::instance) Say(DisableMessage);
}

void MessageService::Say(const std::string& message) {
  if (GameManager* gm = Need(GameManager::instance, *this, "GameManager")) gm->Promptmessage(message);
}

}  // namespace ish
