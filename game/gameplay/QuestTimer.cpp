/*
 * Counts myTime down every frame and, at zero, shows the call panel, silences the audio listener
 * and hides the HUD. Update drives TimerFunction, which does all of this. Nothing stops the count
 * at zero, so the end steps run again on later frames and must stay repeatable.
 */
#include "game/gameplay/QuestTimer.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/TimerUI.h"
#include "game/gameplay/UIManager.h"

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
void QuestTimer::Start() { addd = 0; }
void QuestTimer::Update() { TimerFunction(); }
void QuestTimer::TimerFunction() {
  // The clock shows the time before this frame is subtracted, so a countdown from 15 opens at "00
  // : 15".
  const float before = myTime;
  if (timertxt) timertxt->text = FormatClockPlain(before);
  myTime -= time().deltaTime;
  if (myTime <= 0) {
    // Repeats every frame until the call is answered; the game keeps running.
    if (timertxt) timertxt->text = "00 : 00";
    engine().audioListenerVolume = 0;
    if (GameManager* gm = Need(GameManager::instance, *this, "GameManager"))
      if (GameObject* calling = gm->Calling.get()) calling->SetActive(true);
    if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->SetHudVisible(false);
    addd = 1;
  } else if (timertxt) {
    // Replaces the unpadded text set above: 5 seconds turns from "0 : 5" into "00 : 05".
    timertxt->text = FormatClock(before);
  }
}

}  // namespace ish
