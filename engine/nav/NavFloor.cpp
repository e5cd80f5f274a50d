/*
 * Keeps the triangles as plan outlines with a height per corner, and lists for every grid cell the
 * triangles whose plan box touches it. A query reads one cell, weighs the point against the
 * triangles listed there and keeps the highest height within reach. Building replaces the earlier
 * contents whole; with no usable triangle, queries hand their point back unchanged.
 */
#include "engine/nav/NavFloor.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavBake.h"

namespace ish {

namespace {
constexpr int kMaxCellsPerSide = 256;
}

void NavFloor::Clear() {
  tris_.clear();
  cellStart_.clear();
  cellTris_.clear();
  nx_ = nz_ = 0;
}

void NavFloor::Build(const NavGeometry& geo) {
  Clear();
  const std::vector<float>& v = geo.verts;
  const int nv = static_cast<int>(v.size() / 3);
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (size_t i = 0; i + 2 < geo.tris.size(); i += 3) {
    int a = geo.tris[i], b = geo.tris[i + 1], c = geo.tris[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
    Tri t{v[a * 3], v[a * 3 + 2], v[b * 3], v[b * 3 + 2], v[c * 3], v[c * 3 + 2], v[a * 3 + 1], v[b * 3 + 1],
          v[c * 3 + 1], 0};
    float area2 = (t.bx - t.ax) * (t.cz - t.az) - (t.cx - t.ax) * (t.bz - t.az);
    if (std::fabs(area2) < 1e-8f) continue;  // a wall seen from above: a ray down never lands on it
    // Keeps the sign of the area, so the weights in Under come out the same for either winding.
    t.inv = 1 / area2;
    tris_.push_back(t);
    lo[0] = std::min({lo[0], t.ax, t.bx, t.cx});
    lo[1] = std::min({lo[1], t.az, t.bz, t.cz});
    hi[0] = std::max({hi[0], t.ax, t.bx, t.cx});
    hi[1] = std::max({hi[1], t.az, t.bz, t.cz});
  }
  if (tris_.empty()) return;
  minX_ = lo[0];
  minZ_ = lo[1];
  float side = std::max(hi[0] - lo[0], hi[1] - lo[1]);
  // Cells grow once the longer side passes 512: a side of 1000 gives cells of about 3.9, a side of
  // 100 keeps 2.
  cell_ = std::max(2.0f, side / kMaxCellsPerSide);
  // The extra cell takes points on the far edge: a width of 10 with cells of 2 gives 6 columns,
  // and the edge itself falls in column 5.
  nx_ = std::max(1, static_cast<int>(std::ceil((hi[0] - lo[0]) / cell_)) + 1);
  nz_ = std::max(1, static_cast<int>(std::ceil((hi[1] - lo[1]) / cell_)) + 1);
  // Covers the triangle's box, not its exact shape, so a cell may list triangles that miss it; the
  // weights in Under sort those out.
  auto cellRange = [&](const Tri& t, int& x0, int& x1, int& z0, int& z1) {
    x0 = std::clamp(static_cast<int>((std::min({t.ax, t.bx, t.cx}) - minX_) / cell_), 0, nx_ - 1);
    x1 = std::clamp(static_cast<int>((std::max({t.ax, t.bx, t.cx}) - minX_) / cell_), 0, nx_ - 1);
    z0 = std::clamp(static_cast<int>((std::min({t.az, t.bz, t.cz}) - minZ_) / cell_), 0, nz_ - 1);
    z1 = std::clamp(static_cast<int>((std::max({t.az, t.bz, t.cz}) - minZ_) / cell_), 0, nz_ - 1);
  };
  // Two passes: count per cell, then fill, so the grid is two flat arrays.
  cellStart_.assign(static_cast<size_t>(nx_) * nz_ + 1, 0);
  for (const Tri& t : tris_) {
    int x0, x1, z0, z1;
    cellRange(t, x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<size_t>(z) * nx_ + x + 1];
  }
  // Counts were stored one slot late, so the running sum turns them into starts: counts 2, 0, 3
  // lie as 0, 2, 0, 3 and become 0, 2, 2, 5.
  for (size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
  cellTris_.resize(cellStart_.back());
  // A copy of the starts serves as write positions, leaving cellStart_ intact for queries.
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < tris_.size(); ++i) {
    int x0, x1, z0, z1;
    cellRange(tris_[i], x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) cellTris_[fill[static_cast<size_t>(z) * nx_ + x]++] = static_cast<int>(i);
  }
}

Vec3 NavFloor::Under(Vec3 p, float reach) const {
  if (tris_.empty()) return p;
  // Rounded down before the cast, which would otherwise turn -0.5 into 0 and take a point outside
  // the grid for one in the first cell.
  int x = static_cast<int>(std::floor((p.x - minX_) / cell_));
  int z = static_cast<int>(std::floor((p.z - minZ_) / cell_));
  if (x < 0 || z < 0 || x >= nx_ || z >= nz_) return p;
  size_t cell = static_cast<size_t>(z) * nx_ + x;
  const float top = p.y + reach, bottom = p.y - reach;
  // Lets a point on an edge shared by two triangles survive rounding instead of slipping between
  // them.
  const float eps = 1e-5f;
  bool found = false;
  float best = 0;
  for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
    const Tri& t = tris_[cellTris_[k]];
    // Barycentric weights in the ground plan; the point lies in (or on the edge of) the triangle.
    float wb = ((p.x - t.ax) * (t.cz - t.az) - (t.cx - t.ax) * (p.z - t.az)) * t.inv;
    float wc = ((t.bx - t.ax) * (p.z - t.az) - (p.x - t.ax) * (t.bz - t.az)) * t.inv;
    float wa = 1 - wb - wc;
    if (wa < -eps || wb < -eps || wc < -eps) continue;
    // With plan corners (0,0), (4,0), (0,2) at heights 0, 4, 2, the point (1,1) weighs 0.25, 0.25,
    // 0.5 and gets height 2.
    float y = wa * t.ay + wb * t.by + wc * t.cy;
    if (y > top || y < bottom || (found && y <= best)) continue;
    best = y;
    found = true;
  }
  return found ? Vec3{p.x, best, p.z} : p;
}

}  // namespace ish
