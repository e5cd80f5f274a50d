/*
 * Start gathers the meshes under this object, sorts their submeshes into lists by material and
 * builds one combined mesh per list. Each part carries a matrix into this object's space, so a
 * result can sit on this object or on a child with an identity transform. The source renderers are
 * switched off, not removed.
 */
#include "game/effects/CombineChildren.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "platform/meshes/MeshCombineUtility.h"

namespace ish {

ISH_COMPONENT(CombineChildren)

void CombineChildren::Bind(TypeBuilder<CombineChildren>& b) {
  b.Field("generateTriangleStrips", &CombineChildren::generateTriangleStrips);
}

void CombineChildren::Start() {
  const Matrix4x4 worldToLocal = WorldToLocalMatrix(transform());
  // Lists keyed by the material object, in the order the materials were first met.
  std::vector<std::pair<MaterialPtr, std::vector<MeshInstance>>> byMaterial;
  for (MeshFilter* filter : gameObject()->GetComponentsInChildren<MeshFilter>()) {
    GameObject* owner = filter->gameObject();
    MeshRenderer* renderer = owner->GetComponent<MeshRenderer>();
    MeshPtr mesh = filter->sharedMesh();
    // Renderers that are already disabled are left out, or their meshes would become visible in
    // the combined one.
    if (!renderer || !renderer->enabled() || !mesh) continue;
    const Matrix4x4 placed = worldToLocal * LocalToWorldMatrix(owner->transform());
    const std::vector<MaterialPtr>& mats = renderer->sharedMaterials();
    for (size_t k = 0; k < mats.size(); ++k) {
      // Materials beyond the last submesh reuse it: with 2 submeshes and 3 materials, k = 0, 1, 2
      // gives sub = 0, 1, 1.
      const int sub = std::min(static_cast<int>(k), mesh->subMeshCount() - 1);
      auto it = std::find_if(byMaterial.begin(), byMaterial.end(), [&](const auto& e) { return e.first == mats[k]; });
      if (it == byMaterial.end()) it = byMaterial.insert(byMaterial.end(), {mats[k], {}});
      it->second.push_back({mesh, sub, placed});
    }
    // Left enabled, the original would be drawn in the same place as the combined mesh.
    renderer->SetEnabled(false);
  }
  for (auto& [mat, parts] : byMaterial) {
    MeshPtr combined = MeshCombineUtility::Combine(parts, generateTriangleStrips);
    if (byMaterial.size() == 1) {
      MeshFilter* filter = GetComponent<MeshFilter>();
      if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
      MeshRenderer* renderer = GetComponent<MeshRenderer>();
      if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
      filter->SetSharedMesh(combined);
      renderer->materials = {mat};
      // This object's own renderer may be one the gathering loop switched off.
      renderer->SetEnabled(true);
    } else {
      GameObject* child = engine().CreateObject("Combined mesh", gameObject());
      // The vertices are already in the parent's space, so any other local transform would shift
      // the mesh.
      child->transform().localPosition = Vec3{};
      child->transform().localRotation = Quat{};
      child->transform().localScale = Vec3::One();
      child->AddComponent<MeshFilter>()->SetSharedMesh(combined);
      child->AddComponent<MeshRenderer>()->materials = {mat};
    }
  }
}

}  // namespace ish
