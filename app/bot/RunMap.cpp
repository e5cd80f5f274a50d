/*
 * Loads a run's scene and draws it from above into a PNG, with the run's tracks and marks on top.
 * DrawRunMap gathers collider bounds and track points to find the area, sizes a Canvas to it, then
 * paints ground, buildings, spawn and start points, paths and marks. Later passes overwrite
 * earlier pixels, so their order decides what stays visible. The shapes of Canvas take world x and
 * z and end in Dot, which drops pixels outside the picture.
 */
#include "app/bot/RunMap.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/bot/RunSummary.h"
#include "app/host/Host.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace ish {

namespace {
struct Rgb {
  uint8_t r, g, b;
};

class Canvas {
 public:
  Canvas(float minX, float minZ, float maxX, float maxZ, int longSide) : minX_(minX), minZ_(minZ) {
    // At least one metre each way, so an area without extent doesn't lead to a division by zero
    // below.
    const float w = std::max(maxX - minX, 1.0f), h = std::max(maxZ - minZ, 1.0f);
    // One scale for both axes keeps shapes undistorted. With a `longSide` of 1024, an area of 256
    // by 128 m gives 4 pixels per metre and a picture of 1024 by 512.
    scale_ = static_cast<float>(longSide) / std::max(w, h);
    w_ = std::max(1, static_cast<int>(std::ceil(w * scale_)));
    h_ = std::max(1, static_cast<int>(std::ceil(h * scale_)));
    px_.assign(static_cast<size_t>(w_) * h_ * 3, 24);
  }
  int width() const { return w_; }
  int height() const { return h_; }
  float metresPerPixel() const { return 1 / scale_; }
  // North (+z) is up in the picture.
  void ToPixel(float x, float z, int& px, int& py) const {
    px = static_cast<int>((x - minX_) * scale_);
    // Rows count downward, so z is flipped: `minZ_` lands on the bottom row, `h_ - 1`.
    py = h_ - 1 - static_cast<int>((z - minZ_) * scale_);
  }
  void Dot(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 3];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
  void Rect(float x0, float z0, float x1, float z1, Rgb c) {
    int ax, ay, bx, by;
    ToPixel(x0, z0, ax, ay);
    ToPixel(x1, z1, bx, by);
    for (int y = std::min(ay, by); y <= std::max(ay, by); ++y)
      for (int x = std::min(ax, bx); x <= std::max(ax, bx); ++x) Dot(x, y, c);
  }
  void Line(float x0, float z0, float x1, float z1, Rgb c, int thick = 1) {
    int ax, ay, bx, by;
    ToPixel(x0, z0, ax, ay);
    ToPixel(x1, z1, bx, by);
    // One step per pixel along the longer axis leaves no gaps; the minimum of 1 avoids dividing by
    // zero when both ends share a pixel.
    const int steps = std::max({std::abs(bx - ax), std::abs(by - ay), 1});
    for (int i = 0; i <= steps; ++i) {
      // Multiplies before dividing to keep the fraction: with a rise of 2 over 4 steps, step 2
      // gives 2 * 2 / 4 = 1, where dividing first would give 0.
      const int x = ax + (bx - ax) * i / steps, y = ay + (by - ay) * i / steps;
      for (int dy = -(thick / 2); dy <= thick / 2; ++dy)
        for (int dx = -(thick / 2); dx <= thick / 2; ++dx) Dot(x + dx, y + dy, c);
    }
  }
  void Cross(float x, float z, Rgb c, int r) {
    int px, py;
    ToPixel(x, z, px, py);
    for (int i = -r; i <= r; ++i)
      for (int t = -1; t <= 1; ++t) {
        Dot(px + i, py + i + t, c);
        Dot(px + i, py - i + t, c);
      }
  }
  void Disc(float x, float z, Rgb c, int r) {
    int px, py;
    ToPixel(x, z, px, py);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r) Dot(px + dx, py + dy, c);
  }
  bool Write(const std::filesystem::path& file) const {
    return stbi_write_png(file.string().c_str(), w_, h_, 3, px_.data(), w_ * 3) != 0;
  }

 private:
  float minX_, minZ_, scale_ = 1;
  int w_ = 1, h_ = 1;
  std::vector<uint8_t> px_;
};

constexpr Rgb kWalkable{58, 64, 72}, kBuilding{130, 130, 140}, kSpawn{240, 200, 40}, kStart{80, 200, 255};
constexpr Rgb kPath{60, 230, 90}, kEnemyPath{200, 70, 70}, kKill{255, 120, 40}, kDeath{255, 255, 255};
}  // namespace

std::string DrawRunMap(Host& host, const RunSummary& run, const std::filesystem::path& out, const MapOptions& o) {
  Engine& e = host.engine();
  if (std::string err = e.LoadSceneNow(run.scene); !err.empty()) return err;
  e.Step(1);  // the walkable map is baked from the placed colliders
  // The picture covers the static world and everything the run went through.
  float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
  auto grow = [&](float x, float z) {
    minX = std::min(minX, x), maxX = std::max(maxX, x), minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
  };
  std::vector<Bounds> buildings;
  e.ForEachObject([&](GameObject& g) {
    auto* c = g.GetComponent<Collider>();  // boxes, and the merged meshes of the city's blocks
    // Triggers, objects with a Rigidbody and inactive objects are left out, so they don't widen
    // the picture either.
    if (!c || c->isTrigger || g.GetComponent<Rigidbody>() || !g.activeInHierarchy()) return;
    Bounds b = c->bounds();
    grow(b.min().x, b.min().z);
    grow(b.max().x, b.max().z);
    buildings.push_back(b);
  });
  // Holds pointers into `run.levels`, so that list must not change while drawing. An `o.level` of
  // 2 picks the third entry, whatever number the menus give it.
  std::vector<const LevelRun*> levels;
  for (size_t i = 0; i < run.levels.size(); ++i)
    if (o.level < 0 || static_cast<size_t>(o.level) == i) levels.push_back(&run.levels[i]);
  if (o.level >= 0 && levels.empty()) return "map: the run has no level " + std::to_string(o.level);
  for (const LevelRun* l : levels)
    for (const TrackPoint& p : l->path) grow(p.x, p.z);
  // The limits start inverted, at 1e9 and -1e9, and stay so if nothing called `grow`.
  if (minX > maxX) return "map: nothing to draw (no static colliders and no track)";
  const float pad = 5;
  Canvas img(minX - pad, minZ - pad, maxX + pad, maxZ + pad, std::clamp(o.size, 64, 8192));

  // The biggest block is the ground: draw it as walkable and the rest as buildings on it.
  std::sort(buildings.begin(), buildings.end(), [](const Bounds& a, const Bounds& b) {
    return a.size.x * a.size.z > b.size.x * b.size.z;
  });
  Navigation* nav = e.GetModule<Navigation>();
  if (nav && nav->hasMesh()) {
    // The step is two pixels but at least half a metre: at 0.5 m per pixel it is 1 m. Each hit
    // fills a square of one step, so neighbouring squares join up.
    const float step = std::max(img.metresPerPixel() * 2, 0.5f);
    for (float z = minZ - pad; z <= maxZ + pad; z += step)
      for (float x = minX - pad; x <= maxX + pad; x += step) {
        Vec3 hit;
        if (nav->SamplePosition({x, 0, z}, hit, step)) img.Rect(x, z, x + step, z + step, kWalkable);
      }
  } else if (!buildings.empty()) {
    const Bounds& g = buildings.front();
    img.Rect(g.min().x, g.min().z, g.max().x, g.max().z, kWalkable);
  }
  // Starts at 1 because the sort put the ground first, and painting it as a building would cover
  // the walkable area.
  for (size_t i = 1; i < buildings.size(); ++i) {
    const Bounds& b = buildings[i];
    if (b.max().y < 0.5f) continue;  // flat: ground, not a building
    img.Rect(b.min().x, b.min().z, b.max().x, b.max().z, kBuilding);
  }
  for (const char* group : {"/SpawnPoints", "/PlayerPositions"})
    if (GameObject* g = e.FindPath(group))
      for (int i = 0; i < g->transform().childCount(); ++i) {
        Vec3 p = g->transform().GetChild(i)->position();
        img.Disc(p.x, p.z, group[1] == 'S' ? kSpawn : kStart, 4);
      }
  for (const LevelRun* l : levels) {
    for (auto& [id, pts] : l->enemies)
      for (size_t i = 1; i < pts.size(); ++i) img.Line(pts[i - 1].x, pts[i - 1].z, pts[i].x, pts[i].z, kEnemyPath);
    for (size_t i = 1; i < l->path.size(); ++i)
      img.Line(l->path[i - 1].x, l->path[i - 1].z, l->path[i].x, l->path[i].z, kPath, 3);
    // Marks come after the paths of their own level; with several levels drawn, a later level's
    // paths can still cover them.
    for (const RunMark& m : l->marks)
      if (m.what == "kill") img.Cross(m.x, m.z, kKill, 5);
      else img.Disc(m.x, m.z, kDeath, 6);
  }
  if (!img.Write(out)) return out.string() + ": cannot write the picture";
  return {};
}

}  // namespace ish
