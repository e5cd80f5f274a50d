#include "engine/nav/NavBake.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace ish {

namespace {
void Mix(uint64_t& h, const void* data, size_t n) {
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* t) : p(t) {}
  ~Owned() { Free(p); }
  void Reset() {
    Free(p);
    p = nullptr;
  }
  T& operator*() { return *p; }
  T* operator->() { return p; }
};

// Polygons the path queries may use.
constexpr unsigned short kWalkFlag = 1;
// Largest grid side; a bigger world is baked with coarser cells instead.
constexpr int kMaxGridSide = 2000;
// Metres from the origin the bake covers across (x, z) and up and down (y).
constexpr float kMaxBakeReach = 2000;
constexpr float kMaxBakeHeight = 500;
}  // namespace

uint64_t NavGeometry::Hash(const NavBakeSettings& s) const {
  uint64_t h = 14695981039346656037ull;
  Mix(h, verts.data(), verts.size() * sizeof(float));
  Mix(h, tris.data(), tris.size() * sizeof(int));
  for (const Bounds& b : blocked) Mix(h, &b, sizeof(Bounds));
  Mix(h, &s, sizeof(s));
  return h;
}

// Bakes kept on disk are refused once NavBakeFile::kVersion is raised: raise it whenever a
// change here bakes the same geometry into another mesh.
std::vector<unsigned char> BakeNavData(const NavGeometry& geo, const NavBakeSettings& s, std::string& error) {
  const int nv = static_cast<int>(geo.verts.size() / 3);
  const int nt = static_cast<int>(geo.tris.size() / 3);
  if (nt == 0) {
    error = "no static walkable geometry";
    return {};
  }
  rcContext ctx(false);
  rcConfig cfg{};
  rcCalcBounds(geo.verts.data(), nv, cfg.bmin, cfg.bmax);
  // Far-off or huge geometry must neither crash the bake nor coarsen the whole mesh: the bake
  // covers the play area at most, and the rasterizer clips what lies outside it.
  for (int a = 0; a < 3; ++a) {
    const float reach = a == 1 ? kMaxBakeHeight : kMaxBakeReach;
    cfg.bmin[a] = std::clamp(cfg.bmin[a], -reach, reach);
    cfg.bmax[a] = std::clamp(cfg.bmax[a], -reach, reach);
  }
  cfg.cs = s.cellSize;
  float side = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
  if (side / cfg.cs > kMaxGridSide) cfg.cs = side / kMaxGridSide;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width < 1 || cfg.height < 1) {
    error = "no static geometry inside the bake area";
    return {};
  }

  Owned<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "could not make the height field";
    return {};
  }
  std::vector<unsigned char> areas(nt, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.verts.data(), nv, geo.tris.data(), nt, areas.data());
  rcRasterizeTriangles(&ctx, geo.verts.data(), nv, geo.tris.data(), areas.data(), nt, *hf, cfg.walkableClimb);
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    error = "could not compact the height field";
    return {};
  }
  // The solid height field is the bake's largest buffer and nothing after this reads it: gone
  // now, it no longer adds to the peak of the region and contour steps.
  hf.Reset();
  for (const Bounds& b : geo.blocked) {
    Vec3 lo = b.min(), hi = b.max();
    float bmin[3] = {lo.x, lo.y, lo.z}, bmax[3] = {hi.x, hi.y, hi.z};
    rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "could not build regions";
    return {};
  }
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
      !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "could not build polygons";
    return {};
  }
  if (pmesh->npolys == 0) {
    error = "nothing walkable";
    return {};
  }
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
    pmesh->flags[i] = kWalkFlag;
  }
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "could not create the navigation data";
    return {};
  }
  std::vector<unsigned char> out(data, data + size);
  dtFree(data);
  return out;
}

}  // namespace ish
