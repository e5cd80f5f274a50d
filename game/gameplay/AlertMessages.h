#pragma once
// The same prompts as PromptMessage, kept apart so alerts can be found and tuned on their own.
#include "game/gameplay/MessageService.h"

namespace ish {

class AlertMessages : public MessageService {
 public:
  static void Bind(TypeBuilder<AlertMessages>& b);
};

}  // namespace ish
