/*
 * Helpers that take a Ref resolve it first and do nothing when it yields no object, so callers can
 * pass unset scene fields straight through. StompAround gathers the shapes in a sphere, sorts them
 * by tag and sends the damage through CallOn, which looks up component and method by registered
 * name at run time. No state is kept here between calls.
 */
#include "game/player/PlayerUtil.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/enemies/CityCarHold.h"
#include "platform/controls/TouchInput.h"
#include "platform/weapons/WeaponLauncher.h"

namespace ish::player {

void SetOn(const Ref<GameObject>& obj, bool on) {
  if (GameObject* g = obj.get()) g->SetActive(on);
}

void SetAllOn(const std::vector<Ref<GameObject>>& objs, bool on) {
  for (auto& o : objs) SetOn(o, on);
}

bool CallOn(GameObject& obj, const char* type, const char* method, const Arg& arg) {
  Component* c = obj.GetComponent(type);
  // A missing component is an ordinary outcome and returns quietly; a component without a matching
  // method is logged below, because then the name or the argument type disagrees with what was
  // registered.
  if (!c || !c->type()) return false;
  const MethodInfo* m = c->type()->FindMethod(method, arg);
  if (!m) {
    obj.engine().log().Error("{} on {} has no {} taking this argument", type, obj.Path(), method);
    return false;
  }
  m->call(*c, arg);
  return true;
}

void StompAround(Component& who, Vec3 centre, float radius, float damage) {
  PhysicsWorld* physics = PhysicsOf(who.engine());
  if (!physics) return;
  // Handles, because a hit may destroy what the later shapes belong to.
  std::vector<Ref<Collider>> shapes;
  // An object with two solid shapes in range is listed twice, so a damage of 1000 reaches it as 2
  // x 1000 unless the first hit destroys it.
  for (Collider* c : physics->OverlapSphere(centre, radius)) shapes.emplace_back(c);
  for (auto& s : shapes) {
    Collider* c = s.get();
    // A robot's noticing range is a trigger volume, not part of its body.
    GameObject* g = c && !c->isTrigger ? c->gameObject() : nullptr;
    if (!g) continue;
    if (g->CompareTag("Enemy")) HurtEnemyRobot(*g, damage);
    else if (g->CompareTag("TrafficCar")) HurtTrafficCar(*g, static_cast<int>(damage));
  }
}

void HoldCar(GameObject& car, bool hold) { HoldCityCar(car, hold); }

void SetButtonsInteractable(const std::vector<Ref<GameObject>>& objs, bool on) {
  // Objects in the list that are gone or carry no Button are passed over.
  for (auto& o : objs)
    if (GameObject* g = o.get())
      if (Button* b = g->GetComponent<Button>()) b->interactable = on;
}

void SetButtonsInteractable(const std::vector<Ref<Button>>& buttons, bool on) {
  for (auto& b : buttons)
    if (Button* btn = b.get()) btn->interactable = on;
}

void SetStickEnabled(const Ref<GameObject>& stick, bool on) {
  GameObject* g = stick.get();
  if (!g) return;
  // Walks the object and its descendants with an explicit stack instead of recursion. Matching by
  // type name also catches types derived from TouchWidget, and just those components are switched,
  // so the objects themselves stay active.
  std::vector<GameObject*> todo{g};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    for (auto& c : o->components())
      if (c->type() && c->type()->IsA("TouchWidget")) c->SetEnabled(on);
    for (auto& ch : o->children()) todo.push_back(ch.get());
  }
}

void Launch(const Ref<WeaponLauncher>& launcher) {
  if (WeaponLauncher* l = launcher.get()) l->LaunchWeapon(0);
}

void FireTwinGuns(Engine& e, const Ref<WeaponLauncher>& a, const Ref<WeaponLauncher>& b) {
  if (!InputOf(e).GetButton("FireMachineGuns")) return;
  Launch(a);
  Launch(b);
}

void PlayOnce(const Ref<AudioSource>& source, const AudioClip& clip) {
  if (AudioSource* s = source.get()) s->PlayOneShot(clip);
}

void PlayClip(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->Play();
}

}  // namespace ish::player
