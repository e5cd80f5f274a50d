#pragma once
// Counts a number on screen up to its value in `duration` seconds of real time, so it also
// runs on frozen result screens. A new count starts from the number shown.
#include "engine/core/BoundCall.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Text;
class AudioSource;

class CounnterEffect : public Component {
 public:
  float duration = 0.5f;  // real seconds a count takes
  int score = 0;          // the number shown now
  Ref<Text> ScoreCounttext;        // default: the text on this object
  Ref<AudioSource> counterSound;   // default: the audio source on this object
  BoundCalls onCounterComplete;

  void OnEnable() override;
  void StartCounnterEffect(int target);
  Routine CountTo(int target);

  static void Bind(TypeBuilder<CounnterEffect>& b);
};

}  // namespace ish
