/*
 * Answers whether a named key is held by asking the engine's input, and registers the key names
 * and that query for reflection.
 */
#include "platform/flight/HeliKeyPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/controls/TouchInput.h"

namespace ish {

ISH_COMPONENT(HeliKeyPanel)

void HeliKeyPanel::Bind(TypeBuilder<HeliKeyPanel>& b) {
  b.Field("climbKey", &HeliKeyPanel::climbKey)
      .Field("descendKey", &HeliKeyPanel::descendKey)
      .Field("forwardKey", &HeliKeyPanel::forwardKey)
      .Field("backKey", &HeliKeyPanel::backKey)
      .Field("leftKey", &HeliKeyPanel::leftKey)
      .Field("rightKey", &HeliKeyPanel::rightKey)
      .Field("turnLeftKey", &HeliKeyPanel::turnLeftKey)
      .Field("turnRightKey", &HeliKeyPanel::turnRightKey)
      .Method("Held", &HeliKeyPanel::Held);
}

bool HeliKeyPanel::Held(const std::string& key) const {
  // A disabled panel, an inactive object or a blank key name reads as not held, and the input is
  // then not asked at all.
  if (!enabled() || !gameObject()->activeInHierarchy() || key.empty()) return false;
  return InputOf(engine()).GetKey(key);
}

}  // namespace ish
