#pragma once
// The mesh library of one engine: named meshes composed of primitive parts, each part placed
// by position, rotation (euler degrees) and scale and put in a sub-mesh (so a car body and its
// glass take two materials). File format (data/meshes.json):
//   {"meshes": {"Crate": {"parts": [{"primitive": "box", "position": [0, 0.5, 0],
//                                     "rotation": [0, 0, 0], "scale": [1, 1, 1], "subMesh": 0}]}}}
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Module.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"

namespace ish {

class Engine;

class Meshes : public Module {
 public:
  Meshes() = default;
  // The engine's library, else one read from the data folder's meshes.json (kept per engine).
  static Meshes& Of(const Engine& e);

  // Reads a library file; empty, or the error naming file, mesh and field.
  std::string LoadFile(const std::filesystem::path& file);
  MeshPtr Add(const std::string& name, Mesh m);
  MeshPtr Find(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, MeshPtr> byName_;
};

// Builds a mesh from a record {"parts": [...]} as above. Empty, or what was wrong.
std::string ComposeMesh(Mesh& out, const Json& record);

}  // namespace ish
