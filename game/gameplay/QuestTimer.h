#pragma once
// The open world's short countdown before the incoming call. At zero it shows the call panel
// and hides the HUD; it never freezes the game.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Text;

class QuestTimer : public Component {
 public:
  static inline Ref<QuestTimer> instance;

  float myTime = 0;  // seconds remaining; 15 in the open world
  Ref<Text> timertxt;
  int addd = 0;      // 1 once the countdown has run out

  void Awake() override;
  void Start() override;
  void Update() override;
  void TimerFunction();

  static void Bind(TypeBuilder<QuestTimer>& b);
};

}  // namespace ish
