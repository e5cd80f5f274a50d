#pragma once
// Small helpers the player forms share: switching scene objects that the data may leave
// unset, calling another subsystem's health function by name, and locking attack buttons.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Arg.h"
#include "engine/core/Component.h"

namespace ish {

class AudioSource;
class Button;
class Engine;
class WeaponLauncher;

namespace player {

// Switches `obj` on or off; an unset reference is skipped.
void SetOn(const Ref<GameObject>& obj, bool on);
void SetAllOn(const std::vector<Ref<GameObject>>& objs, bool on);

// Calls `method` with `arg` on the first component of `obj` that is (or derives from) the
// registered type `type`. False when the object has no such component; the health functions
// of enemies and traffic live in other subsystems and are reached by their names.
bool CallOn(GameObject& obj, const char* type, const char* method, const Arg& arg);

// The damage entry points of the other subsystems.
inline bool HurtEnemyRobot(GameObject& g, float damage) {
  return CallOn(g, "EnemyFireGroundedRobot", "ReduceEnemyHealth", Arg(damage));
}
inline bool HurtEnemyCar(GameObject& g, float damage) {
  return CallOn(g, "CarDamageAi", "ReduceEnemyHealth", Arg(damage));
}
inline bool HurtTrafficCar(GameObject& g, int damage) {
  return CallOn(g, "DamageManager", "ApplyDamage", Arg(damage));
}

// Every shape within `radius` of `centre`: "Enemy" objects with an enemy robot's health take
// `damage`, "TrafficCar" objects with a damage receiver take it as a whole number. An object
// with several solid shapes inside is hit once per shape; trigger volumes (an enemy's
// noticing range) are not its body and are not hit.
void StompAround(Component& who, Vec3 centre, float radius, float damage);

// Freezes a city car against the robot or a vehicle ramming it, or lets it go again: its body
// stops (or starts) being pushed by physics and the `enginesound` object of its wheel
// component goes off (or on).
void HoldCar(GameObject& car, bool hold);

// Makes the button on each object (or on the object itself) interactable or not.
void SetButtonsInteractable(const std::vector<Ref<GameObject>>& objs, bool on);
void SetButtonsInteractable(const std::vector<Ref<Button>>& buttons, bool on);

// Gives the movement stick's touch controls back, or takes them away, so a form cannot be
// steered while it attacks.
void SetStickEnabled(const Ref<GameObject>& stick, bool on);

// Launches weapon 0 of `launcher`, if it is set.
void Launch(const Ref<WeaponLauncher>& launcher);
// While the "FireMachineGuns" button is held: weapon 0 of `a`, then of `b`, this frame.
void FireTwinGuns(Engine& e, const Ref<WeaponLauncher>& a, const Ref<WeaponLauncher>& b);

// Plays `clip` once on `source`, if both are set.
void PlayOnce(const Ref<AudioSource>& source, const AudioClip& clip);
// Plays the source's own clip from the start, if it is set.
void PlayClip(const Ref<AudioSource>& source);

}  // namespace player
}  // namespace ish
