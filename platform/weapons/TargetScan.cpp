#include "platform/weapons/TargetScan.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"

namespace ish {

namespace {
struct Entry {
  uint64_t frame = ~0ull;
  double fixedTime = -1;
  // What the tagged objects and the tags were when gathered: while both stand, so does the list.
  uint64_t tagged = ~0ull;
  uint64_t tags = ~0ull;
  bool untagged = false;  // the list asks for "Untagged" itself
  std::vector<GameObject*> objects;
};

// One per engine, freed with it; a map so a list handed out stays put when another tag list
// is first asked for.
struct TagScans {
  std::map<std::vector<std::string>, Entry> byTags;
};

struct Gather {
  Entry* e;
  const std::vector<std::string>* tags;
  void operator()(GameObject& g) const {
    if (std::find(tags->begin(), tags->end(), g.tag) != tags->end()) e->objects.push_back(&g);
  }
};
}  // namespace

const std::vector<GameObject*>& TaggedObjects(Engine& engine, const std::vector<std::string>& tags) {
  auto& byTags = engine.Owned<TagScans>().byTags;
  auto it = byTags.find(tags);
  if (it == byTags.end()) {
    it = byTags.emplace(tags, Entry{}).first;
    it->second.untagged = std::find(tags.begin(), tags.end(), Tag::kUntagged) != tags.end();
    for (const std::string& tag : tags) engine.WatchTag(tag);
  }
  Entry& e = it->second;
  const Time& t = engine.time();
  const bool sameStep = e.frame == t.frameCount && e.fixedTime == t.fixedTime;
  // Untagged objects come and go uncounted: a list of them is gathered every step.
  const bool kept = !e.untagged && e.tagged == engine.taggedVersion() && e.tags == Tag::changes();
  if (!sameStep && !kept) {
    e.tagged = engine.taggedVersion();
    e.tags = Tag::changes();
    e.objects.clear();
    Gather gather{&e, &it->first};
    engine.WalkActive(gather);
  }
  e.frame = t.frameCount;
  e.fixedTime = t.fixedTime;
  return e.objects;
}

}  // namespace ish
