/*
 * Generates the built-in shapes as plain triangle lists with a normal on every vertex and no index
 * buffer. BuildPrimitive picks the parts for a type and the helpers append to one shared vector,
 * so compound shapes such as the capsule are made by calling several in turn. Corners are repeated
 * rather than shared, which lets neighbouring faces keep different normals.
 */
#include "engine/render/window/Primitives.h"

#include <cmath>

namespace ish::gl {

namespace {

// 24 slices make steps of 15 degrees around, and 12 stacks from pole to pole make the same step in
// latitude.
constexpr int kSlices = 24;
constexpr int kStacks = 12;

// Cut along the a-c diagonal, so the corners must be given in order around the edge.
void Quad(std::vector<Vertex>& out, Vertex a, Vertex b, Vertex c, Vertex d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

void Box(std::vector<Vertex>& out) {
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float sign : {-1.0f, 1.0f}) {
      // The other two axes follow cyclically: for a = 2 they are 0 and 1. Halving them puts the
      // corners at plus and minus 0.5, a box of side 1.
      Vec3 n = axes[a] * sign, u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f, c = n * 0.5f;
      Quad(out, {c - u - v, n}, {c + u - v, n}, {c + u + v, n}, {c - u + v, n});
    }
}

// A band of a sphere of radius r centred at `centre`, between latitudes lat0 and lat1 (radians,
// -pi/2 at the bottom).
void SphereBand(std::vector<Vertex>& out, Vec3 centre, float r, float lat0, float lat1, int stacks) {
  auto at = [&](float lat, float lon) {
    // The unit direction serves as the normal and, times r, as the offset from the centre. At a
    // pole cos(lat) falls to about 0, so quads there shrink to a triangle.
    Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
    return Vertex{centre + n * r, n};
  };
  for (int i = 0; i < stacks; ++i) {
    // From 0 to pi/2 in 6 stacks, i = 2 spans 30 to 45 degrees.
    float a0 = lat0 + (lat1 - lat0) * static_cast<float>(i) / static_cast<float>(stacks);
    float a1 = lat0 + (lat1 - lat0) * static_cast<float>(i + 1) / static_cast<float>(stacks);
    for (int j = 0; j < kSlices; ++j) {
      float o0 = 2 * kPi * static_cast<float>(j) / kSlices, o1 = 2 * kPi * static_cast<float>(j + 1) / kSlices;
      Quad(out, at(a0, o0), at(a1, o0), at(a1, o1), at(a0, o1));
    }
  }
}

void Tube(std::vector<Vertex>& out, float r, float y0, float y1) {
  for (int j = 0; j < kSlices; ++j) {
    float o0 = 2 * kPi * static_cast<float>(j) / kSlices, o1 = 2 * kPi * static_cast<float>(j + 1) / kSlices;
    Vec3 n0{std::cos(o0), 0, std::sin(o0)}, n1{std::cos(o1), 0, std::sin(o1)};
    Quad(out, {n0 * r + Vec3{0, y0, 0}, n0}, {n0 * r + Vec3{0, y1, 0}, n0}, {n1 * r + Vec3{0, y1, 0}, n1},
         {n1 * r + Vec3{0, y0, 0}, n1});
  }
}

// `sign` is the y of the normal: 1 faces up, -1 faces down. The rim repeats the tube's edge
// positions with this normal, keeping the edge sharp.
void Cap(std::vector<Vertex>& out, float r, float y, float sign) {
  Vec3 n{0, sign, 0}, c{0, y, 0};
  for (int j = 0; j < kSlices; ++j) {
    float o0 = 2 * kPi * static_cast<float>(j) / kSlices, o1 = 2 * kPi * static_cast<float>(j + 1) / kSlices;
    out.insert(out.end(), {{c, n}, {c + Vec3{std::cos(o0), 0, std::sin(o0)} * r, n},
                           {c + Vec3{std::cos(o1), 0, std::sin(o1)} * r, n}});
  }
}

}  // namespace

std::vector<Vertex> BuildPrimitive(PrimitiveType type) {
  std::vector<Vertex> out;
  switch (type) {
    case PrimitiveType::None: break;
    case PrimitiveType::Box: Box(out); break;
    case PrimitiveType::Sphere: SphereBand(out, {}, 0.5f, -kPi / 2, kPi / 2, kStacks); break;
    case PrimitiveType::Cylinder:
      Tube(out, 0.5f, -1, 1);
      Cap(out, 0.5f, 1, 1);
      Cap(out, 0.5f, -1, -1);
      break;
    case PrimitiveType::Capsule:
      // The tube covers the middle unit and each half sphere adds 0.5, for a height of 2. Half the
      // stacks on half the arc keeps the 15 degree step.
      Tube(out, 0.5f, -0.5f, 0.5f);
      SphereBand(out, {0, 0.5f, 0}, 0.5f, 0, kPi / 2, kStacks / 2);
      SphereBand(out, {0, -0.5f, 0}, 0.5f, -kPi / 2, 0, kStacks / 2);
      break;
    case PrimitiveType::Plane: {
      Vec3 n{0, 1, 0};
      Quad(out, {{-5, 0, -5}, n}, {{-5, 0, 5}, n}, {{5, 0, 5}, n}, {{5, 0, -5}, n});
      break;
    }
  }
  return out;
}

}  // namespace ish::gl
