/*
 * Registers the prompt component with just the message fields it inherits.
 */
#include "game/gameplay/PromptMessage.h"

namespace ish {

ISH_COMPONENT(PromptMessage)

void PromptMessage::Bind(TypeBuilder<PromptMessage>& b) { BindCommon(b); }

}  // namespace ish
