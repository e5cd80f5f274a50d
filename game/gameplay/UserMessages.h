#pragma once
// A prompt that stops the game when its object is shown: the HUD goes and time stands still,
// so the prompt stays until something (a button's showcanvas) runs time again.
#include "game/gameplay/MessageService.h"

namespace ish {

class UserMessages : public MessageService {
 public:
  void OnEnable() override;
  static void Bind(TypeBuilder<UserMessages>& b);
};

}  // namespace ish
