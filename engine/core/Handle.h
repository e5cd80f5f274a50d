#pragma once
// Weak handles. Every GameObject and Component has a slot in the engine's ObjectTable; a
// handle is (table, slot, generation) and reads null once the object is destroyed, so no
// field ever dangles.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace ish {

class ObjectTable;
class Engine;

// Base of everything a handle can point to.
class Object {
 public:
  Object() = default;
  Object(const Object&) : Object() {}  // a copy is a new object with a slot of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return gen_; }
  ObjectTable* table() const { return table_; }
  // False once Destroy has taken effect (the C++ object may still be finishing its call).
  bool alive() const { return table_ != nullptr; }

 private:
  friend class ObjectTable;
  ObjectTable* table_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

class ObjectTable {
 public:
  // Tables are never freed: a handle that outlives its engine (a static singleton field in a
  // test, say) must still read null rather than touch freed memory. Retire() empties one.
  static ObjectTable& Create();
  void Retire();
  void Register(Object* o);
  void Unregister(Object* o);
  Object* Get(uint32_t slot, uint32_t gen) const {
    if (slot >= slots_.size()) return nullptr;
    const Entry& e = slots_[slot];
    return e.gen == gen ? e.obj : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Entry {
    Object* obj = nullptr;
    uint32_t gen = 1;
  };
  std::vector<Entry> slots_;
  std::vector<uint32_t> free_;
};

// A weak handle to a GameObject or a Component type T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Assign(p); }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) { Assign(o.get()); }

  T* get() const {
    if (!table_) return nullptr;
    Object* o = table_->Get(slot_, gen_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { table_ = nullptr; }

 private:
  void Assign(T* p) {
    if (p && p->table()) {
      table_ = p->table();
      slot_ = p->slot();
      gen_ = p->generation();
    } else {
      table_ = nullptr;
    }
  }
  ObjectTable* table_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace ish
