/*
 * Holds or releases a car by flipping its body's kinematic flag and switching its engine sound,
 * which is searched for by reflection, depth first, through the car and its children.
 */
#include "game/enemies/CityCarHold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"

namespace ish {

namespace {
// Found by the field's name, so the wheels of any traffic component qualify.
GameObject* EngineSoundOf(GameObject& car) {
  for (auto& c : car.components()) {
    const TypeInfo* t = c->type();
    const FieldInfo* f = nullptr;
    // Climbs from the component's own type through its bases, since the field may be declared in a
    // base class.
    for (const TypeInfo* k = t; k && !f; k = k->Base()) f = k->FindField("enginesound");
    if (!f || !f->remap) continue;
    Object* found = nullptr;
    // The callback only reads: it notes the object and hands the same one back, so the reference
    // is unchanged.
    f->remap(t->self(c.get()), [&](Object* o) {
      found = o;
      return o;
    });
    if (auto* g = dynamic_cast<GameObject*>(found)) return g;
  }
  for (auto& child : car.children())
    if (GameObject* g = EngineSoundOf(*child)) return g;
  return nullptr;
}
}  // namespace

void HoldCityCar(GameObject& car, bool hold) {
  if (Rigidbody* rb = car.GetComponent<Rigidbody>()) rb->isKinematic = hold;
  if (GameObject* sound = EngineSoundOf(car)) sound->SetActive(!hold);
}

}  // namespace ish
