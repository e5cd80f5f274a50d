#include "game/gameplay/TimerUI.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Text.h"
#include "game/gameplay/UIManager.h"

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

namespace {
// Whole seconds, truncated towards zero; NaN and huge values held to what an int can show.
int WholeSeconds(float seconds) {
  if (std::isnan(seconds)) return 0;
  if (seconds >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (seconds <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(seconds);
}
}  // namespace

std::string FormatClock(float seconds) {
  int s = WholeSeconds(seconds);
  if (s <= 0) return "00 : 00";
  int minutes = s / 60, secs = s % 60;
  std::string out = (minutes < 10 ? "0" : "") + std::to_string(minutes);
  out += secs < 10 ? " : 0" : " : ";
  return out + std::to_string(secs);
}

std::string FormatClockPlain(float seconds) {
  int s = WholeSeconds(seconds);
  return std::to_string(s / 60) + " : " + std::to_string(s % 60);
}

void TimerUI::Awake() {
  if (!instance) instance = this;
}

void TimerUI::Start() {
  if (timerleftpanel) timerleftpanel->SetActive(false);
  addd = 0;
}

void TimerUI::Update() { TimerFunction(); }

void TimerUI::TimerFunction() {
  // A won level keeps its clock where it stopped: a time-out must not freeze the victory.
  if (UIManager* ui = UIManager::instance.get(); ui && ui->victoryStarted) return;

  const float before = myTime;
  myTime -= time().deltaTime;
  // Written over below in every case; only what the warning or the time-out switches on sees it.
  if (timertxt && myTime < 30) timertxt->text = FormatClockPlain(before);

  if (myTime < 30) {
    if (timerleftpanel) timerleftpanel->SetActive(true);
    if (timelefttxt) timelefttxt->text = std::to_string(std::max(0, WholeSeconds(myTime)));
  }
  if (myTime <= 0) {
    if (timertxt) timertxt->text = "00 : 00";
    engine().audioListenerVolume = 0;
    engine().time().timeScale = 0;
    if (addd == 0) {
      if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->timeover();
      if (timerleftpanel) timerleftpanel->SetActive(false);
      addd = 1;
    }
  } else if (timertxt) {
    const int shown = WholeSeconds(before);
    if (clockText_.empty() || shown != clockSeconds_) {
      clockText_ = FormatClock(before);
      clockSeconds_ = shown;
    }
    if (timertxt->text != clockText_) timertxt->text = clockText_;
  }
}

}  // namespace ish
