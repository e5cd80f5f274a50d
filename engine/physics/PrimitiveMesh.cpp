/*
 * Builds triangle lists for the built-in shapes by name. Flat shapes and the box are made of
 * quads, round ones by turning a profile of rings about y. Both helpers append, numbering from the
 * current vertex count, and wind triangles so that (second - first) x (third - first) points
 * outward.
 */
#include "engine/physics/PrimitiveMesh.h"

#include <cctype>

namespace ish {

namespace {
void AddQuad(std::vector<Vec3>& v, std::vector<int>& t, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  int i = static_cast<int>(v.size());
  v.insert(v.end(), {a, b, c, d});
  t.insert(t.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Box(std::vector<Vec3>& v, std::vector<int>& t, Vec3 h) {
  Vec3 p[8];
  // Bits 0, 1 and 2 of the index pick the +x, +y and +z side: corner 5 (binary 101) is (h.x, -h.y,
  // h.z).
  for (int i = 0; i < 8; ++i) p[i] = {i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
  AddQuad(v, t, p[0], p[2], p[3], p[1]);  // -z
  AddQuad(v, t, p[4], p[5], p[7], p[6]);  // +z
  AddQuad(v, t, p[0], p[4], p[6], p[2]);  // -x
  AddQuad(v, t, p[1], p[3], p[7], p[5]);  // +x
  AddQuad(v, t, p[0], p[1], p[5], p[4]);  // -y
  AddQuad(v, t, p[2], p[6], p[7], p[3]);  // +y
}

// A solid of revolution about y: rings of (radius, height) pairs.
void Revolve(std::vector<Vec3>& v, std::vector<int>& t, const std::vector<Vec2>& rings, int sides) {
  int base = static_cast<int>(v.size());
  for (Vec2 r : rings)
    for (int s = 0; s < sides; ++s) {
      float a = 2 * kPi * s / sides;
      v.push_back({r.x * std::cos(a), r.y, r.x * std::sin(a)});
    }
  for (size_t k = 0; k + 1 < rings.size(); ++k)
    for (int s = 0; s < sides; ++s) {
      // The modulo joins the last side to the first: with 16 sides, s = 15 takes s = 0 as its
      // neighbour. Rings must run from bottom to top, or the faces turn inward.
      int a = base + static_cast<int>(k) * sides + s, b = base + static_cast<int>(k) * sides + (s + 1) % sides;
      int c = a + sides, d = b + sides;
      t.insert(t.end(), {a, c, b, b, c, d});
    }
}
}  // namespace

void PrimitiveTriangles(const std::string& given, std::vector<Vec3>& v, std::vector<int>& t) {
  std::string name = given;
  // The cast matters: toupper is undefined for a negative char.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  v.clear();
  t.clear();
  if (name == "Plane") {
    AddQuad(v, t, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
  } else if (name == "Quad") {
    AddQuad(v, t, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
  } else if (name == "Cylinder") {
    Revolve(v, t, {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, 16);
  } else if (name == "Sphere" || name == "Capsule") {
    const float half = name == "Capsule" ? 0.5f : 0.0f;  // capsule: 2 tall, radius 0.5
    std::vector<Vec2> rings;
    for (int k = 0; k <= 8; ++k) {
      float a = -kPi / 2 + kPi * k / 8;
      float y = 0.5f * std::sin(a) + (k < 4 ? -half : k > 4 ? half : 0);
      rings.push_back({0.5f * std::cos(a), y});
      // A capsule's equator becomes two rings, at y = -0.5 and 0.5, whose join is the straight
      // side; it has 10 rings, a sphere 9.
      if (k == 4 && half > 0) rings.back().y = -half, rings.push_back({0.5f, half});
    }
    Revolve(v, t, rings, 16);
  } else {
    Box(v, t, {0.5f, 0.5f, 0.5f});
  }
}

}  // namespace ish
