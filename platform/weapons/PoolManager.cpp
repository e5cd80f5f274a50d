/*
 * Keeps switched-off copies of templates and hands them out again instead of creating and
 * destroying objects. Spawn leads to Take, which reuses a free copy or has Make build one. Despawn
 * leads through ObjectPool::Release to GiveBack, which puts the copy on the free list. A copy's
 * ObjectPool carries the manager, the pool index and the in-use flag that tie the two paths
 * together.
 */
#include "platform/weapons/PoolManager.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "platform/weapons/ObjectPool.h"

namespace ish {

void PoolManager::Prewarm::Fields(StructBuilder<Prewarm>& b) {
  b.Field("prefab", &Prewarm::prefab).Field("count", &Prewarm::count);
}

void PoolManager::Bind(TypeBuilder<PoolManager>& b) {
  b.Field("prewarm", &PoolManager::prewarm).Method("PoolCount", &PoolManager::PoolCount);
}
ISH_COMPONENT(PoolManager)

void PoolManager::Awake() { instance = this; }

void PoolManager::Start() {
  for (auto& w : prewarm)
    if (GameObject* p = w.prefab.get()) Fill(p, w.count);
}

void PoolManager::OnDestroy() {
  // A newer manager may have taken over `instance`, and this one must not clear it.
  if (instance.get() == this) instance = nullptr;
}

GameObject* PoolManager::Spawn(Engine& engine, GameObject* prefab, Vec3 position, Quat rotation) {
  if (!prefab) return nullptr;
  PoolManager* m = instance.get();
  // The static instance may belong to another engine, whose pool must not supply this one's
  // objects.
  if (m && &m->engine() == &engine && prefab->GetComponent<ObjectPool>()) return m->Take(prefab, position, rotation);
  return engine.Instantiate(prefab, position, rotation);
}

GameObject* PoolManager::SpawnTimed(Engine& engine, GameObject* prefab, Vec3 position, Quat rotation,
                                    double seconds) {
  GameObject* g = Spawn(engine, prefab, position, rotation);
  if (!g) return nullptr;
  auto* op = g->GetComponent<ObjectPool>();
  if (op && op->pooled()) {
    // Take has already applied the template's returnAfter: with returnAfter 3 and seconds 2 the
    // copy still returns after 3.
    if (op->returnAt_ == 0) {
      op->returnAt_ = engine.time().time + seconds;
      op->SetUpdating(true);
    }
  } else {
    engine.Destroy(g, seconds);
  }
  return g;
}

void PoolManager::Despawn(GameObject* obj) {
  if (!obj) return;
  if (auto* p = obj->GetComponent<ObjectPool>()) p->Release();
  else obj->engine().Destroy(obj);
}

PoolManager::Pool* PoolManager::Find(GameObject* prefab) {
  for (auto& p : pools_)
    if (p.prefab.get() == prefab) return &p;
  return nullptr;
}

PoolManager::Pool& PoolManager::Get(GameObject* prefab) {
  if (Pool* p = Find(prefab)) return *p;
  // Adding a pool can move the others in memory, so a Pool reference must not be kept across a Get
  // for a new template.
  pools_.push_back({prefab, prefab->name, {}, {}});
  Pool& p = pools_.back();
  if (auto* op = prefab->GetComponent<ObjectPool>(); op && op->preload > 0) {
    p.all.reserve(static_cast<size_t>(op->preload) * 2);
    p.free.reserve(static_cast<size_t>(op->preload) * 2);
    for (int i = 0; i < op->preload; ++i) {
      GameObject* g = Make(p);
      g->SetActive(false);
      p.free.emplace_back(g);
    }
  }
  return p;
}

GameObject* PoolManager::Make(Pool& p) {
  GameObject* g = engine().Instantiate(p.prefab.get(), &transform());
  if (auto* op = g->GetComponent<ObjectPool>()) {
    op->manager_ = this;
    // The index is a pointer difference, so `p` must be an element of pools_. It stays right
    // because pools are appended and not removed.
    op->poolIndex_ = static_cast<size_t>(&p - pools_.data());
    op->inUse_ = false;
  }
  p.all.emplace_back(g);
  return g;
}

void PoolManager::Fill(GameObject* prefab, int count) {
  if (!prefab || !prefab->GetComponent<ObjectPool>()) return;
  Pool& p = Get(prefab);
  if (p.free.capacity() < static_cast<size_t>(count) * 2) {
    p.free.reserve(static_cast<size_t>(count) * 2);
    p.all.reserve(p.all.size() + static_cast<size_t>(count) * 2);
  }
  // Copies in use don't count: with 3 free and a count of 5, two more are made.
  while (static_cast<int>(p.free.size()) < count) {
    GameObject* g = Make(p);
    g->SetActive(false);
    p.free.emplace_back(g);
  }
}

GameObject* PoolManager::Take(GameObject* prefab, Vec3 position, Quat rotation) {
  Pool& p = Get(prefab);
  GameObject* g = nullptr;
  // A free copy may have been destroyed meanwhile, leaving an empty handle; those are dropped
  // until a live one turns up.
  while (!p.free.empty() && !g) {
    g = p.free.back().get();
    p.free.pop_back();
  }
  if (g) {
    g->transform().SetPosition(position);
    g->transform().SetRotation(rotation);
    if (auto* rb = g->GetComponent<Rigidbody>()) {
      rb->velocity = {};
      rb->angularVelocity = {};
    }
  } else {
    // Made inactive and placed first, so it wakes where it was asked for.
    g = Make(p);
    g->SetActive(false);
    g->transform().SetPosition(position);
    g->transform().SetRotation(rotation);
  }
  auto* op = g->GetComponent<ObjectPool>();
  // This is set before the object is switched on, so a component that releases it while waking
  // finds it in use and GiveBack accepts it.
  op->inUse_ = true;
  op->returnAt_ = op->returnAfter > 0 ? time().time + op->returnAfter : 0;
  if (op->returnAt_ > 0) op->SetUpdating(true);
  g->SetActive(true);
  return g;
}

void PoolManager::GiveBack(GameObject* obj) {
  auto* op = obj->GetComponent<ObjectPool>();
  Pool* home = op && op->manager_.get() == this && op->poolIndex_ < pools_.size() ? &pools_[op->poolIndex_] : nullptr;
  if (!home) {
    engine().Destroy(obj);
    return;
  }
  // A second entry in the free list would let two spawns share one object.
  if (!op->inUse_) return;  // handed back twice
  op->inUse_ = false;
  obj->SetActive(false);
  home->free.emplace_back(obj);
}

std::vector<PoolManager::Stats> PoolManager::Report() const {
  std::vector<Stats> out;
  for (auto& p : pools_) {
    Stats s;
    s.prefab = p.name;
    for (auto& r : p.all)
      if (GameObject* g = r.get()) {
        ++s.pooled;
        if (auto* op = g->GetComponent<ObjectPool>(); op && op->inUse()) ++s.inUse;
      }
    s.free = s.pooled - s.inUse;
    out.push_back(s);
  }
  return out;
}

}  // namespace ish
