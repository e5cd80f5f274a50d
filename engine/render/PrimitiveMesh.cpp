/*
 * Generates the built-in shapes in code and hands out one shared mesh for each. The shape
 * functions append vertices and triangles through Builder, which sets the winding from the
 * normals, so they need not care which way round a face's corners run. Build picks the functions
 * and sizes for a type. The first PrimitiveMesh call builds all the shapes under a once-flag;
 * later calls only look one up.
 */
#include "engine/render/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <mutex>

namespace ish {

namespace {

constexpr int kSlices = 24;
constexpr int kStacks = 12;

// Add vertices before the triangles that name them, because Tri reads their positions and normals
// back. Sub-mesh 0 must exist by then too.
struct Builder {
  Mesh& m;
  uint32_t V(Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
  }
  // One triangle, turned so that it winds clockwise seen from the side its normals face.
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = m.vertices;
    Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    // With a at the origin, b at (1,0,0), c at (0,0,1) and normals up, the cross product is
    // (0,-1,0); against the summed normal (0,3,0) that gives -3, so b and c swap.
    if (Dot(Cross(v[b] - v[a], v[c] - v[a]), n) < 0) std::swap(b, c);
    m.subMeshes[0].indices.insert(m.subMeshes[0].indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
};

void Box(Builder& b) {
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float sign : {-1.0f, 1.0f}) {
      // c is the face's centre, u and v are half edges: for a = 0 and sign 1 the first corner is
      // (0.5,-0.5,-0.5). Each face gets its own four vertices, which keeps the edges hard.
      Vec3 n = axes[a] * sign, u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f, c = n * 0.5f;
      b.Quad(b.V(c - u - v, n, {0, 0}), b.V(c + u - v, n, {1, 0}), b.V(c + u + v, n, {1, 1}), b.V(c - u + v, n, {0, 1}));
    }
}

// A band of a sphere of radius r around `centre`, latitudes lat0..lat1 (radians, -pi/2 at the
// bottom); texture v runs v0..v1 over it.
void SphereBand(Builder& b, Vec3 centre, float r, float lat0, float lat1, int stacks, float v0, float v1) {
  std::vector<uint32_t> ring, prev;
  for (int i = 0; i <= stacks; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(stacks);
    float lat = lat0 + (lat1 - lat0) * t;
    ring.clear();
    // The last column repeats the first one's position with u = 1 instead of 0; sharing vertices
    // would run the texture backwards across the last slice.
    for (int j = 0; j <= kSlices; ++j) {
      float u = static_cast<float>(j) / kSlices, lon = 2 * kPi * u;
      Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
      ring.push_back(b.V(centre + n * r, n, {u, v0 + (v1 - v0) * t}));
    }
    if (i > 0)
      for (int j = 0; j < kSlices; ++j) {
        auto J = static_cast<size_t>(j);
        // At a pole two corners coincide; the remaining triangle is kept.
        if (i == 1 && std::fabs(lat0 + kPi / 2) < 1e-4f) b.Tri(prev[J], ring[J + 1], ring[J]);
        else if (i == stacks && std::fabs(lat1 - kPi / 2) < 1e-4f) b.Tri(prev[J], prev[J + 1], ring[J]);
        else b.Quad(prev[J], prev[J + 1], ring[J + 1], ring[J]);
      }
    prev = ring;
  }
}

void Tube(Builder& b, float r, float y0, float y1, float v0, float v1) {
  std::vector<uint32_t> lo, hi;
  for (int j = 0; j <= kSlices; ++j) {
    float u = static_cast<float>(j) / kSlices, o = 2 * kPi * u;
    Vec3 n{std::cos(o), 0, std::sin(o)};
    lo.push_back(b.V(n * r + Vec3{0, y0, 0}, n, {u, v0}));
    hi.push_back(b.V(n * r + Vec3{0, y1, 0}, n, {u, v1}));
  }
  for (size_t j = 0; j < kSlices; ++j) b.Quad(lo[j], lo[j + 1], hi[j + 1], hi[j]);
}

// A fan round a centre vertex. The rim repeats the tube's end positions because its normals point
// along y, not outwards.
void Cap(Builder& b, float r, float y, float sign) {
  Vec3 n{0, sign, 0};
  uint32_t c = b.V({0, y, 0}, n, {0.5f, 0.5f});
  std::vector<uint32_t> rim;
  for (int j = 0; j <= kSlices; ++j) {
    float o = 2 * kPi * static_cast<float>(j) / kSlices;
    rim.push_back(b.V(Vec3{std::cos(o) * r, y, std::sin(o) * r}, n, {0.5f + std::cos(o) * 0.5f, 0.5f + std::sin(o) * 0.5f}));
  }
  for (size_t j = 0; j < kSlices; ++j) b.Tri(c, rim[j], rim[j + 1]);
}

Mesh Build(PrimitiveType type) {
  Mesh m;
  m.name = ToString(type);
  m.subMeshes.resize(1);
  Builder b{m};
  switch (type) {
    case PrimitiveType::None: m.subMeshes.clear(); break;
    case PrimitiveType::Box: Box(b); break;
    case PrimitiveType::Sphere: SphereBand(b, {}, 0.5f, -kPi / 2, kPi / 2, kStacks, 0, 1); break;
    case PrimitiveType::Cylinder:
      Tube(b, 0.5f, -1, 1, 0, 1);
      Cap(b, 0.5f, 1, 1);
      Cap(b, 0.5f, -1, -1);
      break;
    case PrimitiveType::Capsule:
      // The straight part is 1 long and each half sphere adds 0.5, so the height is 2. At latitude
      // 0 the sphere normals are horizontal like the tube's, and v meets at 0.25 and 0.75, so
      // shading and texture run on across the joins.
      Tube(b, 0.5f, -0.5f, 0.5f, 0.25f, 0.75f);
      SphereBand(b, {0, 0.5f, 0}, 0.5f, 0, kPi / 2, kStacks / 2, 0.75f, 1);
      SphereBand(b, {0, -0.5f, 0}, 0.5f, -kPi / 2, 0, kStacks / 2, 0, 0.25f);
      break;
    case PrimitiveType::Plane: {
      Vec3 n{0, 1, 0};
      // Ten quads a side, so fog and lighting vary across a large ground.
      constexpr int kCells = 10;
      std::vector<uint32_t> idx;
      for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j) {
          float u = static_cast<float>(j) / kCells, v = static_cast<float>(i) / kCells;
          idx.push_back(b.V({-5 + 10 * u, 0, -5 + 10 * v}, n, {u, v}));
        }
      // Vertices lie row by row, 11 to a row, so at(1, 0) is index 11.
      auto at = [&](int i, int j) { return idx[static_cast<size_t>(i * (kCells + 1) + j)]; };
      for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
      break;
    }
  }
  return m;
}

}  // namespace

MeshPtr PrimitiveMesh(PrimitiveType type) {
  static std::array<MeshPtr, 6> cache;
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 1; i < 6; ++i) cache[static_cast<size_t>(i)] = std::make_shared<Mesh>(Build(static_cast<PrimitiveType>(i)));
  });
  // Entry 0 is left null for None; a value outside 0..5 fails the size check and gives null too.
  auto i = static_cast<size_t>(type);
  return i < cache.size() ? cache[i] : nullptr;
}

}  // namespace ish
