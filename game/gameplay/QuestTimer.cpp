#include "game/gameplay/QuestTimer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace ish {

ISH_COMPONENT(QuestTimer)

void QuestTimer::Bind(TypeBuilder<QuestTimer>& b) {
  b.Field("myTime", &QuestTimer::myTime)
      .Field("timertxt", &QuestTimer::timertxt)
      .Field("addd", &QuestTimer::addd)
      .Method("TimerFunction", &QuestTimer::TimerFunction);
}

void QuestTimer::Awake() {
  if (!instance) instance = this;
}
void QuestTimer::Start() {}
void QuestTimer::Update() { TimerFunction(); }
void QuestTimer::TimerFunction() {}

}  // namespace ish
