/*
 * Each enable blanks the glow stages and starts a coroutine that lights stages 0 to 2, shows the
 * robot, lowers the sky's exposure, then switches the stages and its own object off.
 */
#include "game/effects/OnEnableGroundShine.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"

namespace ish {

ISH_COMPONENT(OnEnableGroundShine)

void OnEnableGroundShine::Bind(TypeBuilder<OnEnableGroundShine>& b) {
  b.Field("groundshine", &OnEnableGroundShine::groundshine)
      .Field("robo", &OnEnableGroundShine::robo)
      .Method("Shine", &OnEnableGroundShine::Shine);
}

void OnEnableGroundShine::Stage(size_t k, bool on) {
  // With a list shorter than three, the absent stage is logged and the sequence carries on.
  if (k >= groundshine.size()) {
    engine().log().Error("OnEnableGroundShine: {}: groundshine has no stage {}", gameObject()->Path(), k);
    return;
  }
  if (GameObject* g = groundshine[k].get()) g->SetActive(on);
}

void OnEnableGroundShine::AllStages(bool on) {
  for (size_t k = 0; k < groundshine.size(); ++k) Stage(k, on);
}

void OnEnableGroundShine::OnEnable() {
  AllStages(false);
  StartCoroutine(Shine());
}

Routine OnEnableGroundShine::Shine() {
  // Stages light at about 0.1, 0.2 and 0.3 seconds; the robot follows at 0.8 and the object goes
  // off at 1.8.
  for (size_t k = 0; k < 3; ++k) {
    co_await WaitForSeconds(0.1);
    Stage(k, true);
  }
  co_await WaitForSeconds(0.5);
  if (GameObject* r = robo.get()) r->SetActive(true);
  RenderSettings::Skybox(engine()).SetFloat("_Exposure", 0.2f);
  co_await WaitForSeconds(1.0);
  AllStages(false);
  gameObject()->SetActive(false);
}

}  // namespace ish
