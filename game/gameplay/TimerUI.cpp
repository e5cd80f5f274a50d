#include "game/gameplay/TimerUI.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace ish {

ISH_COMPONENT(TimerUI)

void TimerUI::Bind(TypeBuilder<TimerUI>& b) {
  b.Field("myTime", &TimerUI::myTime)
      .Field("timertxt", &TimerUI::timertxt)
      .Field("timerleftpanel", &TimerUI::timerleftpanel)
      .Field("timelefttxt", &TimerUI::timelefttxt)
      .Field("addd", &TimerUI::addd)
      .Method("TimerFunction", &TimerUI::TimerFunction);
}

std::string FormatClock(float seconds) { return "00 : 00"; }
std::string FormatClockPlain(float seconds) { return "0 : 0"; }

void TimerUI::Awake() {
  if (!instance) instance = this;
}
void TimerUI::Start() {}
void TimerUI::Update() { TimerFunction(); }
void TimerUI::TimerFunction() {}

}  // namespace ish
