/*
 * Turns a list of keyed arguments into a running ScaleTween on an object. Read fills a temporary
 * Parsed first, and ScaleTo touches the object only when the whole list was good, so a bad key
 * leaves an existing tween as it was. The values are then copied over and Begin starts the run.
 */
#include "platform/tween/Tween.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "platform/tween/ScaleTween.h"

namespace ish {

namespace {
std::string Lower(std::string s) {
  // tolower needs a value in the unsigned char range; a negative char would be undefined
  // behaviour.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// An int is accepted too and converted, so 1 works like 1.0f; `out` is untouched on failure.
bool Number(const Arg& a, float& out) {
  if (auto* f = std::get_if<float>(&a.value)) return out = *f, true;
  if (auto* i = std::get_if<int>(&a.value)) return out = static_cast<float>(*i), true;
  return false;
}

struct Parsed {
  // Keys left out keep these defaults, which match those of ScaleTween's own fields.
  float x = ScaleTween::kKeep, y = ScaleTween::kKeep, z = ScaleTween::kKeep;
  float duration = 1, delay = 0;
  EaseType easetype = EaseType::easeOutExpo;
  LoopType loopType = LoopType::none;
  std::string oncomplete;
  Ref<GameObject> oncompletetarget;
};

// Reads the keyed arguments into `t`; empty string, or what was wrong.
std::string Read(Parsed& t, const TweenArgs& args) {
  // Keys are handled in order, so a repeated key takes its last value.
  for (auto& [key, value] : args) {
    std::string k = Lower(key);
    float f = 0;
    const std::string* s = std::get_if<std::string>(&value.value);
    if (k == "x" || k == "y" || k == "z" || k == "time" || k == "delay") {
      if (!Number(value, f)) return key + ": expected a number";
      if (k == "x") t.x = f;
      else if (k == "y") t.y = f;
      else if (k == "z") t.z = f;
      else if (k == "time") {
        if (!PositiveFloat::Accepts(f)) return key + ": must be above 0";
        t.duration = f;
      } else {
        if (!NonNegativeFloat::Accepts(f)) return key + ": must be 0 or more";
        t.delay = f;
      }
    } else if (k == "easetype") {
      auto e = s ? EaseTypeNamed(*s) : std::nullopt;
      if (!e) return key + ": unknown ease type" + (s ? " \"" + *s + "\"" : std::string());
      t.easetype = *e;
    } else if (k == "looptype") {
      auto l = s ? LoopTypeNamed(*s) : std::nullopt;
      if (!l) return key + ": unknown loop type" + (s ? " \"" + *s + "\"" : std::string()) + " (none, loop, pingPong)";
      t.loopType = *l;
    } else if (k == "oncomplete") {
      if (!s) return key + ": expected a method name";
      t.oncomplete = *s;
    } else if (k == "oncompletetarget") {
      auto* r = std::get_if<Ref<GameObject>>(&value.value);
      if (!r) return key + ": expected an object";
      t.oncompletetarget = *r;
    } else {
      return key + ": unknown key";
    }
  }
  return {};
}
}  // namespace

ScaleTween* Tween::ScaleTo(GameObject* obj, const TweenArgs& args) {
  if (!obj) return nullptr;
  Parsed probe;
  std::string err = Read(probe, args);
  if (!err.empty()) {
    obj->engine().log().Error("Tween.ScaleTo: {}: {}", obj->Path(), err);
    return nullptr;
  }
  ScaleTween* t = obj->GetComponent<ScaleTween>();
  if (!t) t = obj->AddComponent<ScaleTween>();
  // Each setting is overwritten, so nothing from an earlier tween lingers in a reused component.
  t->x = probe.x;
  t->y = probe.y;
  t->z = probe.z;
  t->duration = probe.duration;
  t->delay = probe.delay;
  t->easetype = probe.easetype;
  t->loopType = probe.loopType;
  t->oncomplete = probe.oncomplete;
  t->oncompletetarget = probe.oncompletetarget;
  // Begin also marks the tween as begun, so Start doesn't begin it a second time. A tween replaced
  // midway goes on from the scale reached so far.
  t->Begin();
  return t;
}

void Tween::Stop(GameObject* obj) {
  if (!obj) return;
  for (ScaleTween* t : obj->GetComponents<ScaleTween>()) {
    // Stopped first, so running() is false and Update does nothing from here on, whenever the
    // removal takes effect.
    t->Stop();
    obj->engine().Destroy(t);
  }
}

}  // namespace ish
