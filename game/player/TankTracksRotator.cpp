/*
 * Moves the track material's horizontal texture offset back in each Update by an amount
 * proportional to the body's speed.
 */
#include "game/player/TankTracksRotator.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace ish {

ISH_COMPONENT(TankTracksRotator)

void TankTracksRotator::Bind(TypeBuilder<TankTracksRotator>& b) {
  b.Field("TankTracks", &TankTracksRotator::TankTracks)
      .Field("TankMass", &TankTracksRotator::TankMass)
      .Field("OffsetMultiplier", &TankTracksRotator::OffsetMultiplier)
      .Field("TempOffset", &TankTracksRotator::TempOffset);
}

void TankTracksRotator::Awake() { TankMass = GetComponent<Rigidbody>(); }

void TankTracksRotator::Update() {
  MeshRenderer* tracks = TankTracks.get();
  Rigidbody* body = TankMass.get();
  if (!tracks || !body) return;
  Material& m = tracks->material();
  TempOffset = m.mainTextureOffset.x;
  // At 10 m/s and the default multiplier the step is 0.1, so an x of 0.5 becomes 0.4; y is kept.
  m.mainTextureOffset = Vec2{TempOffset - OffsetMultiplier * body->velocity.Magnitude(), m.mainTextureOffset.y};
}

}  // namespace ish
