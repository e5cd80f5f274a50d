/*
 * Awake fetches the material, and Update adds speed times the frame's delta to x and writes the
 * offset to it.
 */
#include "game/effects/WaterMover.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace ish {

ISH_COMPONENT(WaterMover)

void WaterMover::Bind(TypeBuilder<WaterMover>& b) {
  b.Field("speed", &WaterMover::speed).Field("x", &WaterMover::x).Field("y", &WaterMover::y);
}

void WaterMover::Awake() {
  Renderer* r = GetComponent<Renderer>();
  if (!r) {
    engine().log().Error("WaterMover: {}: no renderer on the object", gameObject()->Path());
    return;
  }
  // Must come before the read of materials, so that Mat is the object's own material.
  r->material();
  Mat = r->materials.front();
}

void WaterMover::Update() {
  if (!Mat) return;
  x += time().deltaTime * speed;
  Mat->SetTextureOffset({x, y});
}

}  // namespace ish
