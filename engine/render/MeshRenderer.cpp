/*
 * Binds castShadows by name, with Renderer declared as the base type.
 */
#include "engine/render/MeshRenderer.h"

namespace ish {

ISH_COMPONENT(MeshRenderer)

void MeshRenderer::Bind(TypeBuilder<MeshRenderer>& b) {
  b.Base<Renderer>().Field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace ish
