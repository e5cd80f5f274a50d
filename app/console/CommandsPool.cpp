// The scene's object pools: how many copies each pooled template has, in use and free.
#include "app/console/Session.h"
#include "platform/weapons/PoolManager.h"

namespace ish::console {

namespace {
Reply Pool(Session& s, const Args&) {
  Json pools = Json::array();
  PoolManager* m = PoolManager::instance.get();
  if (m && &m->engine() == &s.engine())
    for (const PoolManager::Stats& p : m->Report())
      pools.push_back({{"template", p.prefab}, {"pooled", p.pooled}, {"inUse", p.inUse}, {"free", p.free}});
  return Reply::Ok({{"pools", pools}});
}

const Registrar kPool{{.name = "pool", .usage = "pool",
                       .summary = "objects pooled per template: copies, in use and free", .minArgs = 0,
                       .maxArgs = 0, .run = Pool}};
}  // namespace

}  // namespace ish::console
