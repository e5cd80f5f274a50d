#pragma once
// The four message fields shared by the prompt components: what to say when the object is
// shown and when it is hidden, each with its own switch. Messages go through the game
// manager's prompt box, which hides itself 2.5 s of game time later.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class MessageService : public Component {
 public:
  bool EnableMessageService = false;
  bool DisableMessageService = false;
  std::string EnableMessage;
  std::string DisableMessage;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void Say(const std::string& message);

  template <class T>
  static void BindCommon(TypeBuilder<T>& b) {
    b.Field("EnableMessageService", &MessageService::EnableMessageService)
        .Field("DisableMessageService", &MessageService::DisableMessageService)
        .Field("EnableMessage", &MessageService::EnableMessage)
        .Field("DisableMessage", &MessageService::DisableMessage);
  }
};

}  // namespace ish
