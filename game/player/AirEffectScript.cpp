/*
 * Awake finds the Renderer and starts the repeating call to Scroll, which shifts the texture
 * offset of its material.
 */
#include "game/player/AirEffectScript.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace ish {

ISH_COMPONENT(AirEffectScript)

void AirEffectScript::Bind(TypeBuilder<AirEffectScript>& b) {
  b.Field("speed", &AirEffectScript::speed).Field("Rmaterial", &AirEffectScript::Rmaterial).Method("Scroll", &AirEffectScript::Scroll);
}

void AirEffectScript::Awake() {
  Rmaterial = GetComponent<Renderer>();
  InvokeRepeating("Scroll", 0.1, 0.1);
}

void AirEffectScript::Scroll() {
  Renderer* r = Rmaterial.get();
  if (!r) return;
  Material& m = r->material();
  // Horizontal offset is set to 0 on each tick; with speed 0.05, ten ticks move the texture by
  // 0.5.
  m.SetTextureOffset({0, m.mainTextureOffset.y + speed});
}

}  // namespace ish
