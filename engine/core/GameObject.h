#pragma once
// Objects of a scene: a name, a tag, a layer, an active flag, an ordered list of children
// (child order is data: "child 2" means something), a Transform and components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Tag.h"

namespace ish {

class Component;
class Engine;
class GameObject;
class Scene;
struct TypeInfo;

class Transform {
 public:
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale = Vec3::One();

  GameObject* gameObject() const { return owner_; }
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  // SetPosition then SetRotation, reading the parent's pose once; the world pose is made
  // then and kept for the next read (for things placed every frame).
  void SetPositionAndRotation(Vec3 p, Quat q);
  // position() and rotation() in one walk of the parents.
  void GetPositionAndRotation(Vec3& p, Quat& q) const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { localRotation = Quat::Euler(e); }
  Vec3 lossyScale() const;
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }

  void Translate(Vec3 d, bool worldSpace = false);
  void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }

  Transform* parent() const;
  // Moves the object under a new parent (null: a root of its scene), appended last.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;  // null when out of range
  // "Name" or "A/B/C" below this transform.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  Transform& root();

 private:
  friend class GameObject;
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
  };
  // The world pose, kept with what it was made from: these local values, under this parent,
  // from the parent's pose numbered `parentStamp`. Any change (a plain write to a local field
  // included) shows as a difference, so a read costs a comparison per level and the products
  // only when something changed; the products are the ones of the chain, so values are the
  // same to the bit.
  struct WorldCache {
    Pose world;
    Pose local;
    // The parent object itself, as the walk up reads it; until the first pose is made, the
    // object's own (never its parent), so a pose not made yet is kept under no parent.
    const GameObject* parent = nullptr;
    uint64_t parentStamp = 0;
    uint64_t stamp = 0;  // unique per pose made; 0 until the first
  };
  const Pose& World() const;
  const Pose& Remake() const;  // World when something changed
  bool Kept() const;
  bool SameLocal(const Pose& kept) const;
  // kPlainUnderIdentity: the parent's world pose is the identity, the local position Plain.
  template <bool kPlainUnderIdentity = false>
  void Refresh(const GameObject* parent) const;
  GameObject* owner_ = nullptr;
  mutable WorldCache cache_;
};

class GameObject : public Object {
 public:
  std::string name;
  Tag tag;  ///< "Untagged" by default
  int layer = 0;

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool CompareTag(const std::string& t) const { return tag.str() == t; }
  // Destroy was asked for it or an ancestor: it still answers, but gets no more calls.
  bool destroyAsked() const { return doomed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  Scene* scene() const { return scene_; }
  Engine& engine() const { return *engine_; }
  // "/Root/Child/Name", with "[k]" after a name shared by earlier siblings.
  std::string Path() const;

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T()), typeid(T), PhasesOf<T>()));
  }
  Component* AddComponent(const TypeInfo& type);
  Component* AddComponent(std::unique_ptr<Component> c, std::type_index type, uint32_t phases);
  void RemoveComponentNow(Component* c);  // engine use: the component is already torn down

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = CastComponent<T>(c.get()); t && !IsDoomed(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = CastComponent<T>(c.get()); t && !IsDoomed(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  // By registered type name (or a base's name).
  Component* GetComponent(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls `method` on every component of this object that binds it. A missing receiver is
  // an error only when one is required.
  void SendMessage(const std::string& method, const Arg& arg = {}, bool requireReceiver = true);

 private:
  template <class T>
  static constexpr uint32_t PhasesOf();
  friend class Engine;
  friend class Transform;
  friend class Scene;
  // dynamic_cast<T*>, with its answer kept per concrete type: components are looked up many
  // times a frame, and the cast walks the class tree, comparing type names, at every call.
  template <class T>
  static T* CastComponent(Component* c);
  explicit GameObject(Engine& e) : engine_(&e) {
    transform_.owner_ = this;
    transform_.cache_.parent = this;
  }
  static bool IsDoomed(const Component* c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool doomedSelf_ = false;  // Destroy was asked for this object
  bool doomed_ = false;      // it or an ancestor is to be destroyed: the engine calls it no more
};

}  // namespace ish

#include "engine/core/Component.h"

namespace ish {
// A root's world values are its local ones.
inline Vec3 Transform::position() const { return owner_->parent_ ? World().position : localPosition; }
inline Quat Transform::rotation() const { return owner_->parent_ ? World().rotation : localRotation; }
inline void Transform::GetPositionAndRotation(Vec3& p, Quat& q) const {
  if (!owner_->parent_) {
    p = localPosition;
    q = localRotation;
    return;
  }
  const Pose& w = World();
  p = w.position;
  q = w.rotation;
}

namespace detail {
// What dynamic_cast gave for one concrete type and one type asked for: a T or not, and where.
struct CastKept {
  const std::type_info* from = nullptr;
  const std::type_info* to = nullptr;
  std::ptrdiff_t offset = 0;
  bool is = false;
};
// Two ways to a set, so two pairs falling in one set do not push each other out every frame.
inline CastKept* CastSet(const std::type_info* from, const std::type_info* to) {
  constexpr int kSetBits = 8;
  static thread_local CastKept kept[(1 << kSetBits) * 2];
  const uint64_t h = (reinterpret_cast<uintptr_t>(from) ^ (reinterpret_cast<uintptr_t>(to) << 1)) * 0x9E3779B97F4A7C15ull;
  return kept + (h >> (64 - kSetBits)) * 2;
}
}  // namespace detail

template <class T>
T* GameObject::CastComponent(Component* c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    // The offset of T in an object depends only on the object's concrete type.
    const std::type_info* from = &typeid(*c);
    const std::type_info* to = &typeid(T);
    detail::CastKept* set = detail::CastSet(from, to);
    const detail::CastKept* k = set;
    if (k->from != from || k->to != to) {
      k = set + 1;
      if (k->from != from || k->to != to) {
        T* t = dynamic_cast<T*>(c);
        set[1] = set[0];
        set[0] = {from, to, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
        return t;
      }
    }
    return k->is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k->offset) : nullptr;
  }
}

template <class T>
constexpr uint32_t GameObject::PhasesOf() {
  return detail::PhaseMask<T>();
}
}  // namespace ish
