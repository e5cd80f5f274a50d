#include "platform/character/ThirdPersonFollowCamera.h"

#include "engine/core/GameObject.h"

namespace ish {

ISH_COMPONENT(ThirdPersonFollowCamera)

void ThirdPersonFollowCamera::Bind(TypeBuilder<ThirdPersonFollowCamera>& b) {
  b.Field("target", &ThirdPersonFollowCamera::target).Field("offset", &ThirdPersonFollowCamera::offset);
}

void ThirdPersonFollowCamera::LateUpdate() {
  GameObject* t = target.get();
  if (!t) return;
  Transform& tt = t->transform();
  transform().SetPosition(tt.TransformPoint(offset));
  transform().LookAt(tt.position());
}

}  // namespace ish
