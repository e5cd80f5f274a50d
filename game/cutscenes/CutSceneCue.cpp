/*
 * Each enable runs the bound calls, at once or after delay.
 */
#include "game/cutscenes/CutSceneCue.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(CutSceneCue)

void CutSceneCue::Bind(TypeBuilder<CutSceneCue>& b) {
  b.Field("delay", &CutSceneCue::delay).Field("calls", &CutSceneCue::calls);
}

void CutSceneCue::OnEnable() {
  // A zero or negative delay fires inside OnEnable itself, with no coroutine involved.
  if (delay <= 0) calls.Invoke();
  else StartCoroutine(Cue());
}

Routine CutSceneCue::Cue() {
  co_await WaitForSeconds(delay);
  calls.Invoke();
}

}  // namespace ish
