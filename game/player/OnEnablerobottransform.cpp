/*
 * Makes the aura follow this component: enabling shows it and disabling hides it, wherever it sits
 * in the scene. An aura that is not set is ignored.
 */
#include "game/player/OnEnablerobottransform.h"

namespace ish {

ISH_COMPONENT(OnEnablerobottransform)

void OnEnablerobottransform::Bind(TypeBuilder<OnEnablerobottransform>& b) {
  b.Field("auratest", &OnEnablerobottransform::auratest)
      .Method("HurriKickCollider", &OnEnablerobottransform::HurriKickCollider)
      .Method("HurriOffKickCollider", &OnEnablerobottransform::HurriOffKickCollider);
}

void OnEnablerobottransform::OnEnable() {
  if (GameObject* g = auratest.get()) g->SetActive(true);
}

void OnEnablerobottransform::OnDisable() {
  if (GameObject* g = auratest.get()) g->SetActive(false);
}

}  // namespace ish
