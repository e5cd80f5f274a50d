/*
 * Turns static colliders into a Detour mesh and answers nearest-point and path queries on it. Bake
 * gathers triangles and obstacle boxes, hashes them with the settings, and takes the mesh from the
 * first source that has it: the one in use, the process cache, the disk, then a fresh bake.
 * Queries call EnsureBaked first, so an obstacle change costs nothing until the next query, which
 * pays for the bake. Points that Detour returns pass through the floor built from the same
 * triangles. The process cache is shared between engines and touched only under its lock.
 */
#include "engine/nav/Navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavBakeFile.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveMesh.h"

namespace ish {

namespace {
constexpr int kMaxPolys = 1024;

// Bakes by geometry hash, shared by every engine of the process (tests reload the same world).
std::map<uint64_t, std::vector<unsigned char>>& BakeCache() {
  static std::map<uint64_t, std::vector<unsigned char>> cache;
  return cache;
}
std::mutex& CacheLock() {
  static std::mutex m;
  return m;
}

void AddTriangles(NavGeometry& geo, const Transform& t, const std::vector<Vec3>& v, const std::vector<int>& tris) {
  // Triangle indices count from this mesh's own first vertex, so they are shifted by the vertices
  // already gathered: with 24 floats present base is 8, and index 2 becomes 10.
  int base = static_cast<int>(geo.verts.size() / 3);
  for (Vec3 p : v) {
    Vec3 w = t.TransformPoint(p);
    geo.verts.insert(geo.verts.end(), {w.x, w.y, w.z});
  }
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    int a = tris[i], b = tris[i + 1], c = tris[i + 2];
    int n = static_cast<int>(v.size());
    // A triangle with an index outside its own vertices is dropped, since once shifted it would
    // point at another mesh's vertex or past the end.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    geo.tris.insert(geo.tris.end(), {base + a, base + b, base + c});
  }
}

// Static solid boxes and meshes make the walkable world; moving bodies and triggers do not.
NavGeometry Gather(Engine& engine, const std::vector<Ref<NavMeshObstacle>>& obstacles) {
  NavGeometry geo;
  std::vector<Vec3> v;
  std::vector<int> t;
  engine.ForEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    for (Collider* c : g.GetComponents<Collider>()) {
      if (!c->enabled() || c->isTrigger || c->attachedRigidbody()) continue;
      if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        PrimitiveTriangles("box", v, t);
        for (Vec3& p : v) p = Scale(p, box->size) + box->center;
      } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
        mesh->Triangles(v, t);
      } else {
        continue;
      }
      AddTriangles(geo, g.transform(), v, t);
    }
  });
  // Dead references are skipped here and in EnsureBaked alike, which keeps both lists in the same
  // order for its comparison by index.
  for (const auto& ref : obstacles)
    if (NavMeshObstacle* o = ref.get()) geo.blocked.push_back(o->WorldBounds());
  return geo;
}

Vec3 ToV(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace

struct Navigation::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  uint64_t hash = 0;
  std::vector<Ref<NavMeshObstacle>> obstacles;
  std::vector<Bounds> bakedObstacles;
  NavFloor floor;  // the baked triangles, for putting points back on the real surface
  bool baked = false;

  Impl() {
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
  }
  ~Impl() { Free(); }
  void Free() {
    // The query points into the mesh, so it goes first; the nulls let Free run again and make
    // hasMesh false.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
  }
  bool Load(const std::vector<unsigned char>& bytes) {
    Free();
    // DT_TILE_FREE_DATA makes the mesh release this block with dtFree, so it must come from
    // dtAlloc. Only a successful init takes it over; on failure it is freed by hand.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    std::memcpy(data, bytes.data(), bytes.size());
    mesh = dtAllocNavMesh();
    if (dtStatusFailed(mesh->init(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA))) {
      dtFree(data);
      Free();
      return false;
    }
    query = dtAllocNavMeshQuery();
    if (dtStatusFailed(query->init(mesh, 4096))) {
      Free();
      return false;
    }
    return true;
  }
};

Navigation::Navigation(Engine& engine) : impl_(std::make_unique<Impl>()), engine_(engine) {}
Navigation::~Navigation() = default;

bool Navigation::hasMesh() const { return impl_->query != nullptr; }
dtNavMesh* Navigation::detourMesh() const { return impl_->mesh; }

void Navigation::SceneLoaded(Engine& engine, Scene&) { Bake(engine); }

void Navigation::AddObstacle(NavMeshObstacle& o) {
  impl_->obstacles.emplace_back(&o);
  dirty_ = true;
}

void Navigation::RemoveObstacle(NavMeshObstacle& o) {
  auto& list = impl_->obstacles;
  std::erase_if(list, [&](const Ref<NavMeshObstacle>& r) { return !r || r.get() == &o; });
  dirty_ = true;
}

void Navigation::Bake(Engine& engine) {
  dirty_ = false;
  impl_->baked = true;
  std::erase_if(impl_->obstacles, [](const Ref<NavMeshObstacle>& r) { return !r; });
  NavGeometry geo = Gather(engine, impl_->obstacles);
  impl_->bakedObstacles = geo.blocked;
  uint64_t hash = geo.Hash(settings);
  // Same input and a live mesh: generation_ stays, while bakedObstacles is already refreshed, so
  // the next query finds nothing moved.
  if (hash == impl_->hash && impl_->query) return;
  impl_->floor.Build(geo);
  std::vector<unsigned char> bytes;
  {
    // Held for the copy only, so a slow bake does not block other engines; two of them may then
    // bake the same hash, and the later store replaces the earlier.
    std::lock_guard lock(CacheLock());
    auto it = BakeCache().find(hash);
    if (it != BakeCache().end()) bytes = it->second;
  }
  bool kept = !bytes.empty();  // from this process or the disk: loaded only if sound
  if (bytes.empty() && !cacheDir.empty()) {
    std::string why;
    bytes = NavBakeFile(cacheDir).Read(hash, why);
    if (bytes.empty() && why != "none") engine.log().Warn("Navigation: {}; baking again", why);
    kept = !bytes.empty();
  }
  if (kept && !impl_->Load(bytes)) {
    engine.log().Warn("Navigation: a kept bake could not be loaded; baking again");
    bytes.clear();
    kept = false;
  }
  if (!kept) {
    std::string error;
    auto t0 = std::chrono::steady_clock::now();
    bytes = BakeNavData(geo, settings, error);
    lastBakeSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++bakeCount_;
    if (bytes.empty()) {
      impl_->Free();
      // With no query left, the next Bake tries again even on the same geometry; the new
      // generation tells holders of the old number that the mesh is gone.
      impl_->hash = 0;
      ++generation_;
      if (!geo.tris.empty()) engine.log().Warn("Navigation: bake failed: {}", error);
      return;
    }
    if (!cacheDir.empty()) {
      std::string why;
      if (!NavBakeFile(cacheDir).Write(hash, bytes, why)) engine.log().Warn("Navigation: bake not kept: {}", why);
    }
    if (!impl_->Load(bytes)) {
      impl_->hash = 0;
      ++generation_;
      engine.log().Error("Navigation: the baked mesh could not be loaded");
      return;
    }
  }
  {
    // Reached only after Load succeeded, so data that Detour refused is not stored. Data read from
    // disk is stored here too.
    std::lock_guard lock(CacheLock());
    BakeCache()[hash] = bytes;
  }
  impl_->hash = hash;
  ++generation_;
}

void Navigation::ForgetProcessBakes() {
  std::lock_guard lock(CacheLock());
  BakeCache().clear();
}

void Navigation::EnsureBaked() {
  if (!impl_->baked || dirty_) {
    Bake(engine_);
    return;
  }
  // An obstacle moved since the bake (checked in place: queries allocate nothing).
  const std::vector<Bounds>& baked = impl_->bakedObstacles;
  size_t k = 0;
  bool same = true;
  for (const auto& r : impl_->obstacles) {
    NavMeshObstacle* o = r.get();
    if (!o) continue;
    Bounds now = o->WorldBounds();
    same = k < baked.size() && now.center == baked[k].center && now.size == baked[k].size;
    if (!same) break;
    ++k;
  }
  // Fewer live obstacles than baked boxes also counts as a change: two baked and one since
  // destroyed leaves k at 1 against 2.
  if (!same || k != baked.size()) Bake(engine_);
}

bool Navigation::SamplePosition(Vec3 p, Vec3& hit, float maxDistance) {
  EnsureBaked();
  if (!impl_->query || !(maxDistance >= 0)) return false;
  float center[3] = {p.x, p.y, p.z};
  float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with a zero ref when the box holds no polygon, so both are checked.
  if (dtStatusFailed(impl_->query->findNearestPoly(center, ext, &impl_->filter, &ref, nearest)) || !ref) return false;
  Vec3 n = impl_->floor.Under(ToV(nearest), FloorReach());
  // The search box is a cube whose corners lie beyond maxDistance: for 1, a point off by 0.9 on
  // both x and z is 1.27 away and is refused.
  if (Distance(n, p) > maxDistance) return false;
  hit = n;
  return true;
}

std::vector<Vec3> Navigation::CalculatePath(Vec3 from, Vec3 to) {
  std::vector<Vec3> out;
  Path(from, to, false, out);
  return out;
}
std::vector<Vec3> Navigation::CalculatePartialPath(Vec3 from, Vec3 to) {
  std::vector<Vec3> out;
  Path(from, to, true, out);
  return out;
}
bool Navigation::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
  Path(from, to, false, corners);
  return !corners.empty();
}
bool Navigation::CalculatePartialPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
  Path(from, to, true, corners);
  return !corners.empty();
}

void Navigation::Path(Vec3 from, Vec3 to, bool partial, std::vector<Vec3>& out) {
  out.clear();
  EnsureBaked();
  if (!impl_->query) return;
  dtNavMeshQuery& q = *impl_->query;
  // Reach from a point to the mesh: about an agent's width across and its height up and down.
  float ext[3] = {settings.agentRadius * 2, settings.agentHeight, settings.agentRadius * 2};
  float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (dtStatusFailed(q.findNearestPoly(a, ext, &impl_->filter, &startRef, start)) || !startRef) return;
  // With the default settings ext is 1, 2, 1 and this is 10, 10, 10. Only a partial path may pull
  // a far target onto the mesh; the start keeps the short reach.
  float farExt[3] = {ext[0] * 10, ext[1] * 5, ext[2] * 10};
  if (dtStatusFailed(q.findNearestPoly(b, partial ? farExt : ext, &impl_->filter, &endRef, end)) || !endRef) return;
  dtPolyRef polys[kMaxPolys];
  int npolys = 0;
  dtStatus st = q.findPath(startRef, endRef, start, end, &impl_->filter, polys, &npolys, kMaxPolys);
  if (dtStatusFailed(st) || npolys == 0) return;
  // findPath also succeeds when it stops short, so the last polygon is what tells whether the end
  // was reached; a partial path then moves its end onto that polygon.
  if (polys[npolys - 1] != endRef) {
    if (!partial) return;  // the end lies on ground no route reaches
    float closest[3];
    q.closestPointOnPoly(polys[npolys - 1], end, closest, nullptr);
    std::memcpy(end, closest, sizeof(end));
  }
  float straight[kMaxPolys * 3];
  int ncorners = 0;
  if (dtStatusFailed(q.findStraightPath(start, end, polys, npolys, straight, nullptr, nullptr, &ncorners, kMaxPolys)))
    return;
  out.resize(static_cast<size_t>(ncorners));
  for (int i = 0; i < ncorners; ++i) out[i] = impl_->floor.Under(ToV(&straight[i * 3]), FloorReach());
}

}  // namespace ish
