#pragma once
// Anything drawn with materials. `materials` are shared instances until material() asks for
// the renderer's own copy of the first one; the copy is made once and kept.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

namespace ish {

class Renderer : public Component {
 public:
  Renderer() = default;
  // A copied renderer shares its original's materials but owns none of them.
  Renderer(const Renderer& o) : Component(o), materials(o.materials), color(o.color) {}

  std::vector<MaterialPtr> materials;
  Color color;  ///< tint drawn over every material; default white

  // The first material, shared with every other renderer that uses it (null when none).
  Material* sharedMaterial();
  void SetSharedMaterial(MaterialPtr m);
  // This renderer's own copy of the first material, made on the first call.
  Material& material();
  // The shared materials, resolved from the library (what gets drawn).
  const std::vector<MaterialPtr>& sharedMaterials();
  void SetMaterials(std::vector<MaterialPtr> list);

  void Awake() override;

  static void Bind(TypeBuilder<Renderer>& b);

 private:
  void ResolveAll();
  bool ownsFirst_ = false;
};

}  // namespace ish
