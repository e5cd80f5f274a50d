#pragma once
// The level countdown of every mode but the open world: shows minutes and seconds, warns in
// the last 30 seconds and ends the level in a time-out defeat, reported once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Text;

// "02 : 05": two-digit minutes (all digits from 100 on), two-digit seconds; "00 : 00" at or
// below zero. Seconds are the remaining time truncated towards zero.
std::string FormatClock(float seconds);
// The same split without padding ("2 : 5").
std::string FormatClockPlain(float seconds);

class TimerUI : public Component {
 public:
  static inline Ref<TimerUI> instance;

  float myTime = 0;  // seconds remaining; the game manager sets the level's limit
  Ref<Text> timertxt;
  Ref<GameObject> timerleftpanel;  // last-30-seconds warning
  Ref<Text> timelefttxt;           // whole seconds shown in the warning
  int addd = 0;                    // 1 once the time-out has been reported

  void Awake() override;
  void Start() override;
  void Update() override;
  void TimerFunction();

  static void Bind(TypeBuilder<TimerUI>& b);

 private:
  // The clock text last made and the whole second it shows: it changes once a second.
  std::string clockText_;
  int clockSeconds_ = 0;
};

}  // namespace ish
