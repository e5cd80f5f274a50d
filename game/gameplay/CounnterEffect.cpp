/*
 * Runs a counting number as a coroutine. Enabling the component reads the target from its own Text
 * and hands it to StartCounnterEffect, which restarts CountTo; that moves score frame by frame,
 * writes it to ScoreCounttext and raises onCounterComplete at the end. Since score outlives a
 * count, it is the starting point of the next one.
 */
#include "game/gameplay/CounnterEffect.h"

#include <charconv>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace ish {

ISH_COMPONENT(CounnterEffect)

void CounnterEffect::Bind(TypeBuilder<CounnterEffect>& b) {
  b.Field("duration", &CounnterEffect::duration)
      .Field("score", &CounnterEffect::score)
      .Field("ScoreCounttext", &CounnterEffect::ScoreCounttext)
      .Field("counterSound", &CounnterEffect::counterSound)
      .Field("onCounterComplete", &CounnterEffect::onCounterComplete)
      .Method("StartCounnterEffect", &CounnterEffect::StartCounnterEffect)
      .Method("CountTo", &CounnterEffect::CountTo);
}

namespace {
// Accepts blanks at both ends and a leading plus; the number must fill the rest, so "12a",
// "1,000", an empty string or an int overflow gives false.
bool ParseWhole(const std::string& s, int& out) {
  const char* first = s.data();
  const char* last = first + s.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  // from_chars rejects a leading plus, so it is skipped here.
  if (first < last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last && first != last;
}
}  // namespace

void CounnterEffect::OnEnable() {
  if (!ScoreCounttext) ScoreCounttext = GetComponent<Text>();
  if (!counterSound) counterSound = GetComponent<AudioSource>();
  if (AudioSource* s = counterSound.get()) s->Stop();

  Text* own = GetComponent<Text>();
  if (!own) {
    engine().log().Error("CounnterEffect: {} has no Text to count to", gameObject()->Path());
    return;
  }
  int target = 0;
  if (!ParseWhole(own->text, target)) {
    // Not a number: leave the text as it stands rather than count to a guess.
    engine().log().Warn("CounnterEffect: {} shows \"{}\", not a whole number; nothing counted",
                        gameObject()->Path(), own->text);
    return;
  }
  StartCounnterEffect(target);
}

void CounnterEffect::StartCounnterEffect(int target) {
  // Two running counts would both write score and the text, so the old one is stopped first.
  StopCoroutine("CountTo");
  StartCoroutine("CountTo", Arg(target));
}

Routine CounnterEffect::CountTo(int target) {
  if (AudioSource* s = counterSound.get()) s->Play();
  const int from = score;
  double elapsed = 0;
  while (elapsed < duration) {
    double t = elapsed / duration;
    // Doubles keep target minus from clear of int overflow. From 0 to 7 at half the duration gives
    // 3.5, shown as 3.
    score = static_cast<int>(std::trunc(from + (static_cast<double>(target) - from) * t));
    if (Text* txt = ScoreCounttext.get()) txt->text = std::to_string(score);
    co_await NextFrame();
    elapsed += time().unscaledDeltaTime;
  }
  // The last frame rarely lands on the exact duration, so the target is set outright. A duration
  // of 0 skips the loop and comes straight here.
  score = target;
  if (Text* txt = ScoreCounttext.get()) txt->text = std::to_string(score);
  if (AudioSource* s = counterSound.get()) s->Stop();
  onCounterComplete.Invoke();
}

}  // namespace ish
