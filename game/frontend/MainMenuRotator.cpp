/*
 * Turns by 81 degrees per second scaled by frame time, about 4.4 seconds per turn.
 */
#include "game/frontend/MainMenuRotator.h"

#include "engine/core/Time.h"

namespace ish {

ISH_COMPONENT(MainMenuRotator)

void MainMenuRotator::Bind(TypeBuilder<MainMenuRotator>&) {}

void MainMenuRotator::Update() { transform().Rotate({0, 0, kDegreesPerSecond * time().deltaTime}); }

}  // namespace ish
