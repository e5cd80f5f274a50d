/*
 * Attaches, finds, messages and removes an object's components, and builds the path that names it
 * in error lines. Adding by TypeInfo ends in the overload that takes ownership, links the
 * component to its object and hands it to the engine. A component marked as destroying stays in
 * the list, hidden from lookups by type, until RemoveComponentNow erases it.
 */
#include "engine/core/GameObject.h"

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace ish {

GameObject::~GameObject() {
  // Children first, then components, each releasing its slot so handles read null.
  children_.clear();
  components_.clear();
}

std::ostream& operator<<(std::ostream& os, const Tag& t) { return os << t.str(); }

bool GameObject::IsDoomed(const Component* c) { return c->destroying_; }

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  engine_->RefreshActive(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    engine_->log().Error("AddComponent: {} cannot be created (abstract)", type.name);
    return nullptr;
  }
  return AddComponent(type.create(), type.type, type.phases);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, std::type_index type, uint32_t phases) {
  // The raw pointer is taken first because `c` is empty once moved into the list.
  Component* raw = c.get();
  raw->owner_ = this;
  raw->time_ = &engine_->time();
  raw->type_ = Registry::Get().Find(type);
  raw->phaseMask_ = phases;
  // Ref reads null for an object without a slot, so this precedes RegisterComponent, which then
  // gets a component with owner, clock, type and slot all set.
  engine_->objects().Register(raw);
  components_.push_back(std::move(c));
  engine_->TreeChanged();
  engine_->RegisterComponent(*raw);
  return raw;
}

void GameObject::RemoveComponentNow(Component* c) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() == c) {
      // Erasing destroys the component and invalidates the iterator, hence the return straight
      // after. A pointer not in the list changes nothing.
      components_.erase(it);
      engine_->TreeChanged();
      return;
    }
  }
}

Component* GameObject::GetComponent(const std::string& typeName) const {
  for (auto& c : components_)
    if (!c->destroying_ && c->type() && c->type()->IsA(typeName)) return c.get();
  return nullptr;
}

void GameObject::SendMessage(const std::string& method, const Arg& arg, bool requireReceiver) {
  bool received = false;
  // Receivers may add or remove components; walk a snapshot of handles.
  std::vector<Ref<Component>> targets;
  // A component destroyed by an earlier receiver reads null below and is skipped; one added
  // meanwhile is not called.
  for (auto& c : components_) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.get();
    if (!c || !c->type()) continue;
    const MethodInfo* m = c->type()->FindMethod(method, arg);
    // Copied afresh per receiver, so dropping the argument for one leaves it intact for the next.
    Arg given = arg;
    if (!m && arg.kind() != ArgKind::None) {
      // A method without a parameter still receives the message; the argument is dropped.
      m = c->type()->FindMethod(method, Arg{});
      given = Arg{};
    }
    if (!m) continue;
    received = true;
    m->call(*c, given);
  }
  if (!received && requireReceiver)
    engine_->log().Error("SendMessage: {} has no receiver on {}", method, Path());
}

std::string GameObject::Path() const {
  // Leaf to root without recursion: objects may be nested arbitrarily deep at run time.
  std::vector<std::string> segs;
  for (const GameObject* g = this; g; g = g->parent_) {
    std::string seg = g->name;
    const auto& siblings = g->parent_ ? g->parent_->children_ : g->scene_->roots();
    int k = 0;
    bool shared = false;
    for (auto& s : siblings) {
      // Stopping at the object itself makes `k` the number of earlier siblings with its name.
      if (s.get() == g) break;
      if (s->name == g->name) ++k;
    }
    for (auto& s : siblings)
      if (s.get() != g && s->name == g->name) shared = true;
    // Three siblings named A give /A, /A[1] and /A[2]: the first keeps the bare name.
    if (shared && k > 0) seg += "[" + std::to_string(k) + "]";
    segs.push_back(std::move(seg));
  }
  std::string out;
  for (auto it = segs.rbegin(); it != segs.rend(); ++it) out += "/" + *it;
  return out;
}

GameObject* Scene::FindRoot(const std::string& n) const {
  for (auto& r : roots_)
    if (r->name == n) return r.get();
  return nullptr;
}

}  // namespace ish
