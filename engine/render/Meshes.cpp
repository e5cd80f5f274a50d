/*
 * Builds named meshes out of primitive parts and keeps them for an engine. Of finds the library or
 * creates it from meshes.json; LoadFile passes each record to ComposeMesh, which checks every part
 * and appends the primitive's triangles to the chosen sub-mesh. Errors are strings that grow
 * outward, from field to part to mesh to file.
 */
#include "engine/render/Meshes.h"

#include <cmath>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/data/JsonText.h"
#include "engine/render/PrimitiveMesh.h"

namespace ish {

Meshes& Meshes::Of(const Engine& e) {
  if (Meshes* m = e.GetModule<Meshes>()) return *m;
  Engine& engine = const_cast<Engine&>(e);
  return engine.Owned<Meshes>([&] {
    auto lib = std::make_shared<Meshes>();
    std::filesystem::path file = DefaultDataRoot() / "meshes.json";
    // A bad file is logged and the library is returned anyway, with the meshes added before the
    // faulty record.
    if (std::filesystem::exists(file))
      if (std::string err = lib->LoadFile(file); !err.empty()) engine.log().Error("Meshes: {}", err);
    return lib;
  });
}

namespace {
// `limit` keeps every vertex finite: the same bounds as a model's parts.
std::string ReadVec3(const Json& part, const char* key, double limit, Vec3& v) {
  // A missing key is no error: `v` keeps the default set by the caller.
  if (!part.contains(key)) return {};
  const Json& a = part[key];
  if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
    return std::string(key) + ": expected [x, y, z], got " + JsonExcerpt(a);
  // Checked as doubles, before the narrowing to float. The limit applies to the magnitude, so
  // -100000 passes a limit of 100000.
  for (const Json& n : a)
    if (!std::isfinite(n.get<double>()) || std::fabs(n.get<double>()) > limit)
      return std::string(key) + ": expected [x, y, z] within " + JsonExcerpt(limit) + ", got " + JsonExcerpt(a);
  v = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
  return {};
}
}  // namespace

// Clears the geometry first but leaves the name alone. After an error `out` may hold the parts
// read so far, so the caller should discard it, as LoadFile does.
std::string ComposeMesh(Mesh& out, const Json& record) {
  if (!record.is_object() || !record.contains("parts") || !record["parts"].is_array() || record["parts"].empty())
    return "expected {\"parts\": [{\"primitive\": ...}, ...]}";
  out.vertices.clear();
  out.normals.clear();
  out.uv.clear();
  out.subMeshes.clear();
  const Json& parts = record["parts"];
  for (size_t i = 0; i < parts.size(); ++i) {
    const Json& p = parts[i];
    const std::string at = "parts[" + std::to_string(i) + "].";
    // Drops the trailing dot, since the part itself is at fault and not one of its fields:
    // "parts[2]: expected an object".
    if (!p.is_object()) return at.substr(0, at.size() - 1) + ": expected an object";
    PrimitiveType type = PrimitiveType::Box;
    if (!p.contains("primitive")) return at + "primitive: missing";
    if (!p["primitive"].is_string() || !PrimitiveFromString(p["primitive"].get<std::string>(), type))
      return at + "primitive: expected one of \"box\", \"sphere\", \"capsule\", \"cylinder\", \"plane\", got " +
             p["primitive"].dump();
    // "none" is a valid primitive name, so it passes the check above and must be stopped here,
    // before the mesh is dereferenced below.
    if (type == PrimitiveType::None) return at + "primitive: \"none\" has nothing to draw";
    Vec3 pos, rot, scale = Vec3::One();
    for (auto [key, limit, v] : {std::tuple{"position", 100000.0, &pos}, std::tuple{"rotation", 1e6, &rot}, std::tuple{"scale", 10000.0, &scale}})
      if (std::string err = ReadVec3(p, key, limit, *v); !err.empty()) return at + err;
    int sub = 0;
    if (p.contains("subMesh")) {
      // The range also bounds the loop below, which creates sub-meshes up to this number: a first
      // part with subMesh 2 creates 0, 1 and 2.
      if (!p["subMesh"].is_number_integer() || p["subMesh"].get<int>() < 0 || p["subMesh"].get<int>() > 15)
        return at + "subMesh: expected 0..15, got " + p["subMesh"].dump();
      sub = p["subMesh"].get<int>();
    }
    while (out.subMeshCount() <= sub) out.subMeshes.push_back({});
    // The target already exists at this point. Given a number that did not, Append would open a
    // new sub-mesh at the end instead.
    out.Append(*PrimitiveMesh(type), 0, Matrix4x4::TRS(pos, Quat::Euler(rot), scale), sub);
  }
  // Checked after the last part, because a later part may fill a gap. Parts in 0 and 2 alone fail
  // with "subMesh 1 has no parts". Since materials are matched by number, a gap would take up one.
  for (size_t k = 0; k < out.subMeshes.size(); ++k)
    if (out.subMeshes[k].indices.empty()) return "subMesh " + std::to_string(k) + " has no parts (sub-meshes count up from 0)";
  return {};
}

std::string Meshes::LoadFile(const std::filesystem::path& file) {
  Json j;
  if (std::string err = DataStore::ReadJson(file, j); !err.empty()) return err;
  if (!j.is_object() || !j.contains("meshes") || !j["meshes"].is_object())
    return file.string() + ": expected {\"meshes\": {name: {\"parts\": [...]}, ...}}";
  for (auto& [name, rec] : j["meshes"].items()) {
    Mesh m;
    if (std::string err = ComposeMesh(m, rec); !err.empty()) return file.string() + ": meshes." + name + ": " + err;
    Add(name, std::move(m));
  }
  return {};
}

// Replaces the entry of that name; filters holding the old pointer go on showing the old mesh.
MeshPtr Meshes::Add(const std::string& name, Mesh m) {
  m.name = name;
  auto p = std::make_shared<Mesh>(std::move(m));
  byName_[name] = p;
  return p;
}

MeshPtr Meshes::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> Meshes::Names() const {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (auto& [n, m] : byName_) out.push_back(n);
  return out;
}

}  // namespace ish
