/*
 * Keeps a renderer's material slots and swaps pending entries for library materials on use: the
 * accessors resolve before they read, the setters after they write. ownsFirst_ records whether
 * slot 0 is a private copy, which decides if material() hands it out as it is or clones it first.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Materials.h"

namespace ish {

ISH_COMPONENT(Renderer)

void Renderer::Bind(TypeBuilder<Renderer>& b) {
  b.Field("materials", &Renderer::materials).Field("color", &Renderer::color);
}

void Renderer::ResolveAll() {
  if (!gameObject()) return;
  for (MaterialPtr& m : materials)
    if (m && m->pending) m = Materials::Resolve(engine(), m, gameObject()->Path());
}

void Renderer::Awake() { ResolveAll(); }

Material* Renderer::sharedMaterial() {
  ResolveAll();
  return materials.empty() ? nullptr : materials[0].get();
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
  if (materials.empty()) materials.push_back(std::move(m));
  else materials[0] = std::move(m);
  ownsFirst_ = false;
  ResolveAll();
}

Material& Renderer::material() {
  ResolveAll();
  if (materials.empty() || !materials[0]) {
    if (materials.empty()) materials.emplace_back();
    materials[0] = std::make_shared<Material>();
    ownsFirst_ = true;
  }
  // Edits to a shared material would show on every renderer using it, so slot 0 is cloned before
  // it is handed out; the other slots are left alone.
  if (!ownsFirst_) {
    auto copy = std::make_shared<Material>(*materials[0]);
    copy->name += " (Instance)";
    materials[0] = std::move(copy);
    ownsFirst_ = true;
  }
  return *materials[0];
}

const std::vector<MaterialPtr>& Renderer::sharedMaterials() {
  ResolveAll();
  return materials;
}

void Renderer::SetMaterials(std::vector<MaterialPtr> list) {
  materials = std::move(list);
  ownsFirst_ = false;
  ResolveAll();
}

}  // namespace ish
