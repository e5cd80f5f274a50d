#include "platform/weapons/TargetScan.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace ish {

namespace {
struct Entry {
  const ObjectTable* table = nullptr;  // one per engine, never reused
  uint64_t frame = ~0ull;
  double fixedTime = -1;
  std::vector<std::string> tags;
  std::vector<GameObject*> objects;
};

struct Gather {
  Entry* e;
  void operator()(GameObject& g) const {
    if (std::find(e->tags.begin(), e->tags.end(), g.tag) != e->tags.end()) e->objects.push_back(&g);
  }
};
}  // namespace

const std::vector<GameObject*>& TaggedObjects(Engine& engine, const std::vector<std::string>& tags) {
  static std::vector<Entry> entries;
  const ObjectTable* table = &engine.objects();
  Entry* e = nullptr;
  for (auto& x : entries)
    if (x.table == table && x.tags == tags) e = &x;
  if (!e) {
    for (auto& x : entries)
      if (x.table != table) e = &x;  // an engine that is gone or another one: reuse its slot
    if (!e) e = &entries.emplace_back();
    e->table = table;
    e->tags = tags;
    e->frame = ~0ull;
  }
  const Time& t = engine.time();
  if (e->frame != t.frameCount || e->fixedTime != t.fixedTime) {
    e->frame = t.frameCount;
    e->fixedTime = t.fixedTime;
    e->objects.clear();
    Gather gather{e};
    engine.WalkActive(gather);
  }
  return e->objects;
}

}  // namespace ish
