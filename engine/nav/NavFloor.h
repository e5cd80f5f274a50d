#pragma once
// Private to the navigation module: the height of the baked world's own floor under a point.
// The walkable mesh floats up to a few cell heights above the real surface; corners and
// samples handed out are put back on the triangles the mesh was baked from, found through a
// grid over the ground plan (no physics query per corner).
#include <vector>

#include "engine/core/Math.h"

namespace ish {

struct NavGeometry;

class NavFloor {
 public:
  void Build(const NavGeometry& geo);
  void Clear();
  // The highest floor at p's x and z between p.y - reach and p.y + reach; p itself when none.
  Vec3 Under(Vec3 p, float reach) const;

 private:
  struct Tri {
    float ax, az, bx, bz, cx, cz;  // the ground plan
    float ay, by, cy;
    float inv;  // 1 / twice the signed plan area
  };
  std::vector<Tri> tris_;
  std::vector<int> cellStart_;  // per cell, into cellTris_ (one past the last cell at the end)
  std::vector<int> cellTris_;
  float minX_ = 0, minZ_ = 0, cell_ = 1;
  int nx_ = 0, nz_ = 0;
};

}  // namespace ish
