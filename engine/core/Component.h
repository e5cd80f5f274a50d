#pragma once
// The component lifecycle, written once here. Every behaviour of the game is a Component on a
// GameObject; the engine calls these hooks, in this order, and nothing else re-implements timing.
//
// Per component:
//  - Awake: once, when its object is first active in the hierarchy. An object that loads
//    inactive gets it at its first activation.
//  - OnEnable / OnDisable: on every change of (enabled && activeInHierarchy); Awake comes first.
//  - Start: once, before the first per-frame call, only while enabled. A component made during
//    a frame starts in the next frame.
//  - FixedUpdate (every 0.02 s of game time), Update (every frame), LateUpdate (after all
//    Updates) — only after Start, only while enabled and active.
//  - OnDestroy: when Destroy takes effect (end of frame, or after its delay); the object still
//    answers until then, but from the moment Destroy is asked (without delay) the engine calls
//    nothing else of it: no Start, per-step calls, delayed calls, routines or contacts.
//
// Frame order (Engine::Frame): 1 main-thread queue; 2 fixed steps owed by the scaled time:
// FixedUpdate, physics, trigger/contact callbacks, routines waiting a step; 3 Start calls;
// 4 Update; 5 routines waiting a frame or seconds, then due delayed calls; 6 LateUpdate;
// 7 render; 8 routines waiting for the end of the frame; 9 destructions; 10 a pending scene
// switch; 11 modules' end of frame (stored settings flushed).
//
// Delayed calls (Invoke) count game time, keep firing while the object is inactive or the
// component disabled, and end when the component is destroyed. Routines stop when the object
// becomes inactive or the component is destroyed; disabling the component alone does not.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace ish {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;
struct Time;
struct TypeInfo;

class Component : public Object {
 public:
  Component() = default;
  // A copy (instantiation) takes the designer's values, never the engine's bookkeeping.
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  // ---- hooks ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}
  virtual void OnAnimatorIK(int layerIndex) {}

  // ---- state ----
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // enabled && activeInHierarchy
  bool isActiveAndEnabled() const;
  // Whether the engine calls Update each frame (default yes). A component whose Update has
  // nothing to do until something else happens switches it off, and back on when it has:
  // nothing else changes (it stays enabled; its other hooks run as before).
  void SetUpdating(bool on);
  bool updating() const { return !updateOff_; }
  // Destroy was asked for it or its object: it still answers reads until it is gone, but the
  // engine calls none of its hooks, delayed calls, routines or contacts any more.
  bool destroyAsked() const;
  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const Time& time() const { return *time_; }  // its engine's: asked every step by most components
  const TypeInfo* type() const { return type_; }
  const std::string& typeName() const;
  // Which contact hooks its type declares itself (kHears* bits): the physics step calls no others.
  uint32_t contactHooks() const { return phaseMask_ & kHearsAny; }
  enum : uint32_t {
    kHearsTriggerEnter = 8,
    kHearsTriggerStay = 16,
    kHearsTriggerExit = 32,
    kHearsCollisionEnter = 64,
    kHearsCollisionExit = 128,
    kHearsAny = 248,
    kHearsAnimatorIK = 256,
  };
  // Its type declares OnAnimatorIK itself: an animator's IK pass calls no others.
  bool hearsAnimatorIK() const { return (phaseMask_ & kHearsAnimatorIK) != 0; }

  template <class T>
  T* GetComponent() const;
  // A component of its own object, kept in `kept` while it lives there: looked up only the
  // first time, after it is gone, and in a copy of the object (whose `kept` is the original's).
  template <class T>
  T* KeptComponent(Ref<T>& kept) const;

  // ---- delayed calls by name (the method must be bound with no argument) ----
  void Invoke(const std::string& method, double delaySeconds);
  void InvokeRepeating(const std::string& method, double delaySeconds, double repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& method) const;

  // ---- routines ----
  RoutineId StartCoroutine(Routine r);
  // By the name of a bound method that returns a Routine.
  RoutineId StartCoroutine(const std::string& method);
  RoutineId StartCoroutine(const std::string& method, const Arg& arg);
  void StopCoroutine(RoutineId id);
  void StopCoroutine(const std::string& method);
  void StopAllCoroutines();

 private:
  template <class T>
  [[gnu::noinline]] T* LookUpKept(Ref<T>& kept) const;
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  const Time* time_ = nullptr;  // the owner's engine's clock, set with the owner
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool notifiedEnabled_ = false;  // last state reported through OnEnable/OnDisable
  bool destroying_ = false;
  bool doomed_ = false;           // Destroy(this component) was asked
  bool updateOff_ = false;        // SetUpdating(false): left out of the Update pass
  int64_t bornFrame_ = 0;         // Start waits for a frame after this one
  uint32_t phaseMask_ = 0;        // which of FixedUpdate / Update / LateUpdate it overrides, and kHears* bits
  uint32_t phaseIndex_[3] = {0, 0, 0};
};

namespace detail {
// Which per-step and contact hooks a type declares itself, so the engine only calls those.
template <class T>
constexpr uint32_t PhaseMask() {
  using Other = void (Component::*)(Collider&);
  using Touch = void (Component::*)(const Collision&);
  return (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ? 0u : 1u) |
         (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0u : 2u) |
         (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0u : 4u) |
         (std::is_same_v<decltype(&T::OnTriggerEnter), Other> ? 0u : Component::kHearsTriggerEnter) |
         (std::is_same_v<decltype(&T::OnTriggerStay), Other> ? 0u : Component::kHearsTriggerStay) |
         (std::is_same_v<decltype(&T::OnTriggerExit), Other> ? 0u : Component::kHearsTriggerExit) |
         (std::is_same_v<decltype(&T::OnCollisionEnter), Touch> ? 0u : Component::kHearsCollisionEnter) |
         (std::is_same_v<decltype(&T::OnCollisionExit), Touch> ? 0u : Component::kHearsCollisionExit) |
         (std::is_same_v<decltype(&T::OnAnimatorIK), void (Component::*)(int)> ? 0u : Component::kHearsAnimatorIK);
}
}  // namespace detail

}  // namespace ish

#include "engine/core/GameObject.h"

namespace ish {
// Asked many times a frame by nearly every component: inline.
inline bool Component::isActiveAndEnabled() const { return notifiedEnabled_; }
inline bool Component::destroyAsked() const { return doomed_ || destroying_ || (owner_ && owner_->destroyAsked()); }
inline Transform& Component::transform() const { return owner_->transform(); }
inline Engine& Component::engine() const { return owner_->engine(); }

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->template GetComponent<T>() : nullptr;
}

template <class T>
inline T* Component::KeptComponent(Ref<T>& kept) const {
  T* c = kept.get();
  if (c && c->gameObject() == owner_) return c;
  // Apart, so the kept answer asked every step stays a few instructions in line.
  return LookUpKept(kept);
}

template <class T>
T* Component::LookUpKept(Ref<T>& kept) const {
  T* found = GetComponent<T>();
  kept = found;
  return found;
}
}  // namespace ish
