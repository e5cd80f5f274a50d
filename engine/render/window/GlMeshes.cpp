/*
 * Keeps one vertex buffer and one index buffer per mesh on the GPU. Get compares the stored stamp
 * with the mesh and uploads only when they differ, while Sweep drops entries whose mesh is gone.
 * Each GL call here needs the window's context, so the cache must be destroyed before that
 * context.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/render/window/GlMeshes.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace ish::gl {

GlMeshes::~GlMeshes() {
  for (auto& [key, e] : byMesh_) Free(e.buffer);
}

void GlMeshes::Free(MeshBuffer& b) {
  if (b.vbo) glDeleteBuffers(1, &b.vbo);
  if (b.ibo) glDeleteBuffers(1, &b.ibo);
  b = {};
}

// Arrays lie one after another: positions, then normals, then texture coordinates. An array whose
// length differs from the vertex count is left out, and without normals uvAt equals normalsAt.
// Existing buffer names are reused, so a repeated upload replaces the contents.
void GlMeshes::Upload(const Mesh& m, MeshBuffer& b) {
  if (!b.vbo) glGenBuffers(1, &b.vbo);
  if (!b.ibo) glGenBuffers(1, &b.ibo);
  const size_t n = m.vertices.size();
  b.hasUv = m.uv.size() == n;
  b.normalsAt = n * sizeof(Vec3);
  b.uvAt = b.normalsAt + (m.normals.size() == n ? n * sizeof(Vec3) : 0);
  const size_t bytes = b.uvAt + (b.hasUv ? n * sizeof(Vec2) : 0);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STATIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(Vec3)), m.vertices.data());
  if (m.normals.size() == n)
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.normalsAt), static_cast<GLsizeiptr>(n * sizeof(Vec3)),
                    m.normals.data());
  if (b.hasUv)
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.uvAt), static_cast<GLsizeiptr>(n * sizeof(Vec2)), m.uv.data());
  std::vector<uint32_t> all;
  b.subMeshes.clear();
  for (int k = 0; k < m.subMeshCount(); ++k) {
    std::vector<uint32_t> tris = m.Triangles(k);  // strips unrolled, so one draw call per sub-mesh
    // Ranges count indices, not bytes: sub-meshes of 6 and 9 indices become {0, 6} and {6, 9}.
    b.subMeshes.push_back({all.size(), tris.size()});
    all.insert(all.end(), tris.begin(), tris.end());
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(uint32_t)), all.data(), GL_STATIC_DRAW);
  // While a buffer stays bound, GL reads array pointers as offsets into it, which would break
  // later draws from client memory.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The reference stays good while other meshes are added, but not past a Sweep that erases this
// entry.
const MeshBuffer& GlMeshes::Get(const MeshPtr& mesh) {
  Entry& e = byMesh_[mesh.get()];
  if (!e.stamp.Matches(mesh)) {
    e.stamp = MeshStamp::Of(mesh);
    Upload(*mesh, e.buffer);
  }
  return e.buffer;
}

void GlMeshes::Sweep() {
  for (auto it = byMesh_.begin(); it != byMesh_.end();) {
    if (it->second.stamp.Gone()) {
      Free(it->second.buffer);
      // erase returns the next entry, as the erased iterator can no longer be advanced.
      it = byMesh_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ish::gl
