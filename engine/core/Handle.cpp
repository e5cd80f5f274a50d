#include "engine/core/Handle.h"

#include <cassert>

namespace ish {

Object::~Object() {
  if (table_) table_->Unregister(this);
}

ObjectTable& ObjectTable::Create() {
  // Held from a process-wide list that is never freed either, so leak checking sees every table
  // as kept (it is, on purpose) and stays on for everything else.
  static auto* const all = new std::vector<ObjectTable*>();
  all->push_back(new ObjectTable());
  return *all->back();
}

void ObjectTable::Retire() {
  for (auto& e : slots_) {
    if (e.obj) e.obj->table_ = nullptr;
    e.obj = nullptr;
  }
  slots_.clear();
  slots_.shrink_to_fit();
  free_.clear();
}

void ObjectTable::Register(Object* o) {
  assert(!o->table_);
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
    // Room for every slot to come free: a scene torn down frees them by the thousand, and a
    // list growing then would ask for ever larger blocks among all the freed ones.
    if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
  }
  slots_[slot].obj = o;
  o->table_ = this;
  o->slot_ = slot;
  o->gen_ = slots_[slot].gen;
}

void ObjectTable::Unregister(Object* o) {
  if (o->table_ != this) return;
  Entry& e = slots_[o->slot_];
  e.obj = nullptr;
  ++e.gen;
  free_.push_back(o->slot_);
  o->table_ = nullptr;
}

}  // namespace ish
