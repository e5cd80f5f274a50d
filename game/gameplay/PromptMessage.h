#pragma once
// Puts a prompt on screen when its object is shown or hidden.
#include "game/gameplay/MessageService.h"

namespace ish {

class PromptMessage : public MessageService {
 public:
  static void Bind(TypeBuilder<PromptMessage>& b);
};

}  // namespace ish
