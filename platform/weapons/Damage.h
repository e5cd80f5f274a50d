#pragma once
// The damage a shot, a ray or a blast carries, and how it reaches what it hit: the message
// "ApplyDamage" with this record, called by name on every component of the object that binds
//   void ApplyDamage(DamageRecord d)
// (`DamageReceiver` is a ready base for such components). A receiver binding only
// ApplyDamage(int) is not reached by weapons; that overload is for direct calls.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace ish {

class Collider;
class Component;
class Engine;
class GameObject;

struct DamageRecord {
  int32_t Damage = 0;       ///< hit points taken
  Ref<GameObject> Owner;    ///< the object that fired (null once it is gone)
};

// The object a hit on `c` is delivered to: the object of its body, else its own object.
GameObject* DamageTarget(const Collider& c);

// Sends "ApplyDamage" with `d` to `target` (no receiver required).
void SendDamage(GameObject& target, const DamageRecord& d);

// Every object with a body whose shape touches the sphere gets `d` once (`skip` and the
// owner's own bodies excepted), and a push of `force` (an impulse fading to 0 at the rim).
// `hit` receives the objects reached, reusing its storage. Returns how many were reached.
int BlastDamage(Engine& engine, Vec3 center, float radius, float force, const DamageRecord& d,
                const GameObject* skip, std::vector<GameObject*>& hit);

// Who the shots of a launcher or turret count as fired by: `set` when given, else the
// nearest object with a body at or above `c`, else its root.
GameObject* ShooterOf(const Component& c, GameObject* set);

// True when `obj` is `owner` or below it: weapons never hit what fired them.
bool IsOwnPart(const GameObject* obj, const GameObject* owner);

}  // namespace ish
