/*
 * Checks mesh data from the built-in shapes up to the mesh a filter draws. The shapes are tested
 * first for size, validity and winding, and later tests build on them: Append and ComposeMesh
 * place copies of them, and MeshFilter falls back on them. The mesh tests share
 * InsideOutTriangles, which catches faces turned the wrong way, and ExpectNear for bounds. The
 * matrix test compares LocalToWorldMatrix with the transform's own point conversion.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Meshes.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PrimitiveMesh.h"

using namespace ish;

namespace {
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Every triangle of sub-mesh k winds clockwise seen from the side its vertex normals face.
int InsideOutTriangles(const Mesh& m, int k) {
  std::vector<uint32_t> t = m.Triangles(k);
  int bad = 0;
  // Stops before an incomplete triple at the end, so a stray index or two is never read as a
  // triangle.
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vec3 a = m.vertices[t[i]], b = m.vertices[t[i + 1]], c = m.vertices[t[i + 2]];
    Vec3 n = m.normals[t[i]] + m.normals[t[i + 1]] + m.normals[t[i + 2]];
    // The cross product gives the side the winding faces, and the summed normals give the side it
    // should face. For a = (0,0,0), b = (0,1,0), c = (1,0,0) it is (0,0,-1), so normals along -z
    // pass and normals along +z count as bad. A triangle without area gives 0 and counts as bad
    // too.
    if (Dot(Cross(b - a, c - a), n) <= 0) ++bad;
  }
  return bad;
}
}  // namespace

TEST(PrimitiveMesh, EveryPrimitiveIsAConsistentOutwardMeshOfItsDocumentedSize) {
  // Sizes are those of the unscaled shapes: capsule and cylinder are 2 high and 1 across, and the
  // plane is 10 by 10 with no height.
  const struct {
    PrimitiveType type;
    Vec3 min, max;
  } cases[] = {{PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
               {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
               {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
               {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
               {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.type));
    MeshPtr m = PrimitiveMesh(c.type);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Validate(), "");
    ASSERT_EQ(m->subMeshCount(), 1);
    EXPECT_EQ(m->uv.size(), m->vertices.size());
    EXPECT_GT(m->TriangleCount(), 1u);
    EXPECT_EQ(InsideOutTriangles(*m, 0), 0);
    ExpectNear(m->BoundsMin(), c.min, "min");
    ExpectNear(m->BoundsMax(), c.max, "max");
    // Compares pointers, not contents: asking twice must give the same object.
    EXPECT_EQ(PrimitiveMesh(c.type), m) << "one shared mesh per primitive";
  }
  EXPECT_EQ(PrimitiveMesh(PrimitiveType::None), nullptr);
}

TEST(Mesh, StripsUnrollWithAlternatingWindingRestartsAndNoDegenerates) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}};
  // The first run gives 0,1,2 and then 2,1,3, where the second triangle swaps its first two
  // indexes to keep the same facing. After the restart, 2,3,3 and 3,3,4 repeat an index and are
  // dropped, which leaves 3,4,5.
  m.subMeshes.push_back({MeshTopology::TriangleStrip, {0, 1, 2, 3, Mesh::kStripRestart, 2, 3, 3, 4, 5}});
  EXPECT_EQ(m.Triangles(0), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 3, 4, 5}));
  EXPECT_EQ(m.TriangleCount(), 3u);
  EXPECT_TRUE(m.Triangles(1).empty()) << "a sub-mesh past the end has no triangles";

  // Six vertices allow indexes 0 to 5, so 9 must be reported.
  m.subMeshes[0].indices.push_back(9);
  EXPECT_NE(m.Validate().find("index 9 past the 6 vertices"), std::string::npos) << m.Validate();
}

TEST(Mesh, AppendPlacesVerticesAndKeepsFacesOutwardUnderAMirror) {
  const Mesh& box = *PrimitiveMesh(PrimitiveType::Box);
  Mesh out;
  // Scale comes before rotation: the box becomes 2 wide in x, and the quarter turn about y lays
  // that width along z. It then spans 9.5 to 10.5 in x and -1 to 1 in z.
  out.Append(box, 0, Matrix4x4::TRS({10, 0, 0}, Quat::Euler(0, 90, 0), {2, 1, 1}));
  // A negative scale on one axis reverses the winding, so Append has to turn the triangles round
  // again to keep them facing outward.
  out.Append(box, 0, Matrix4x4::TRS({-10, 0, 0}, Quat::Identity(), {-1, 1, 1}));  // mirrored
  out.Append(box, 0, Matrix4x4::Identity(), 0);                                     // onto sub-mesh 0
  EXPECT_EQ(out.Validate(), "");
  // The first two calls name no target and each open a sub-mesh; the third joins sub-mesh 0, so
  // three boxes end up in two.
  ASSERT_EQ(out.subMeshCount(), 2);
  EXPECT_EQ(out.vertexCount(), 3 * box.vertexCount());
  EXPECT_EQ(out.TriangleCount(), 3 * box.TriangleCount());
  EXPECT_EQ(InsideOutTriangles(out, 0), 0);
  EXPECT_EQ(InsideOutTriangles(out, 1), 0) << "the mirrored copy is not inside out";
  ExpectNear(out.BoundsMin(), {-10.5f, -0.5f, -1}, "turned box is 2 deep along z");
  ExpectNear(out.BoundsMax(), {10.5f, 0.5f, 1}, "max");
}

TEST(Matrix4x4, ChildMatrixMatchesTheTransformAndInvertsBack) {
  Engine e{EngineConfig{.echoLog = false}};
  GameObject* parent = e.CreateObject("P");
  GameObject* child = e.CreateObject("C", parent);
  parent->transform().localPosition = {1, 2, 3};
  parent->transform().localRotation = Quat::Euler(10, 40, 0);
  // The scale is the same on all axes, so the turned child picks up no shear from its parent.
  parent->transform().localScale = {2, 2, 2};
  child->transform().localPosition = {0, 1, 0.5f};
  child->transform().localRotation = Quat::Euler(0, 0, 30);
  Matrix4x4 m = LocalToWorldMatrix(child->transform());
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, -2, 0.5f}})
    ExpectNear(m.MultiplyPoint(p), child->transform().TransformPoint(p), "point");
  Matrix4x4 id = WorldToLocalMatrix(child->transform()) * m;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[static_cast<size_t>(i)], Matrix4x4::Identity().m[static_cast<size_t>(i)], 1e-4f);
}

TEST(Meshes, ComposedMeshesPutPartsInTheirSubMeshesAndBadRecordsSayWhere) {
  Mesh car;
  ASSERT_EQ(ComposeMesh(car, Json::parse(R"({"parts": [
      {"primitive": "box", "position": [0, 0.5, 0], "scale": [2, 1, 4]},
      {"primitive": "cylinder", "position": [1, 0.3, 1.4], "rotation": [0, 0, 90], "scale": [0.6, 0.1, 0.6], "subMesh": 1}]})")),
            "");
  EXPECT_EQ(car.subMeshCount(), 2);
  EXPECT_EQ(car.Validate(), "");
  // The cylinder is 0.1 from centre to cap after scaling (1 * 0.1), and its turn about z points
  // that axis along x. Placed at x = 1 it reaches 1.1, past the body's 1; the body sets the other
  // two limits.
  ExpectNear(car.BoundsMax(), {1.1f, 1, 2}, "wheel sticks out 0.1 to the side");

  // Each error is only searched for as part of the message. Sub-meshes must be filled from 0
  // without gaps, so a lone part in sub-mesh 2 is refused. The numbers 1e300 and 1e39 are valid
  // JSON but too large for a float, so the range has to be checked before they are narrowed.
  const struct {
    const char* json;
    const char* error;
  } bad[] = {{R"({"parts": []})", "expected {\"parts\""},
             {R"({"parts": [{"position": [0, 0, 0]}]})", "parts[0].primitive: missing"},
             {R"({"parts": [{"primitive": "cone"}]})", "parts[0].primitive: expected one of"},
             {R"({"parts": [{"primitive": "box", "scale": [1, 2]}]})", "parts[0].scale: expected [x, y, z]"},
             {R"({"parts": [{"primitive": "box", "subMesh": 2}]})", "subMesh 0 has no parts"},
             {R"({"parts": [{"primitive": "box", "position": [1e300, 0, 0]}]})", "parts[0].position: expected [x, y, z] within 100000"},
             {R"({"parts": [{"primitive": "box", "scale": [1, 1, 1e39]}]})", "parts[0].scale: expected [x, y, z] within 10000"}};
  for (const auto& b : bad) {
    Mesh m;
    std::string err = ComposeMesh(m, Json::parse(b.json));
    EXPECT_NE(err.find(b.error), std::string::npos) << b.json << " -> " << err;
  }
}

TEST(MeshFilter, DrawsItsOwnMeshElseTheLibraryMeshElseThePrimitive) {
  Engine e{EngineConfig{.echoLog = false}};
  Meshes& lib = e.AddModule<Meshes>();
  Mesh crate;
  ASSERT_EQ(ComposeMesh(crate, Json::parse(R"({"parts": [{"primitive": "box", "scale": [1, 3, 1]}]})")), "");
  lib.Add("Crate", crate);
  auto* f = e.CreateObject("A")->AddComponent<MeshFilter>();
  f->primitive = PrimitiveType::Sphere;
  EXPECT_EQ(f->sharedMesh(), PrimitiveMesh(PrimitiveType::Sphere));
  f->mesh = "Crate";
  EXPECT_EQ(f->sharedMesh(), lib.Find("Crate"));
  ExpectNear(f->LocalSize(), {1, 3, 1}, "library mesh size");
  // A name the library doesn't know gives no mesh and zero size; it does not fall back to the
  // sphere still set as primitive.
  f->mesh = "Nothing";
  EXPECT_EQ(f->sharedMesh(), nullptr);
  EXPECT_EQ(f->LocalSize(), Vec3::Zero());
  // Copies the box so that the pointer differs from the shared primitive, which lets the next
  // check tell them apart.
  auto own = std::make_shared<Mesh>(*PrimitiveMesh(PrimitiveType::Box));
  f->SetSharedMesh(own);
  EXPECT_EQ(f->sharedMesh(), own);
  f->SetSharedMesh(nullptr);
  EXPECT_EQ(f->sharedMesh(), nullptr) << "a filter given no mesh has none";
}
