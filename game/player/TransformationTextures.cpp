/*
 * Applies the materials of the stored robot choice to the body and side parts. Awake reads the
 * choice, paints at once through SetTexture and queues the component's own removal. SetTexture is
 * also bound by name and paints from whatever vIndex holds at the time of the call.
 */
#include "game/player/TransformationTextures.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(TransformationTextures)

void TransformationTextures::Bind(TypeBuilder<TransformationTextures>& b) {
  b.Field("RobotBody", &TransformationTextures::RobotBody)
      .Field("RobotSide", &TransformationTextures::RobotSide)
      .Field("_Robottexture", &TransformationTextures::_Robottexture)
      .Field("_Robotsidetexture", &TransformationTextures::_Robotsidetexture)
      .Field("vIndex", &TransformationTextures::vIndex)
      .Method("SetTexture", &TransformationTextures::SetTexture);
}

void TransformationTextures::Awake() {
  Prefs* prefs = Prefs::Of(engine());
  vIndex = prefs ? prefs->GetInt(keys::kVehicleIndex) : 0;
  SetTexture();
  engine().Destroy(this, 2);
}

namespace {
// Puts `m` in material slot `slot` of the object's renderer, growing the list if it is short.
void PutMaterial(GameObject* g, size_t slot, const MaterialPtr& m) {
  auto* r = g ? g->GetComponent<Renderer>() : nullptr;
  if (!r) return;
  // This is a copy of the renderer's list, so the change takes effect through SetMaterials below.
  std::vector<MaterialPtr> list = r->sharedMaterials();
  // A renderer with one material grows to two entries when slot 1 is asked for.
  if (list.size() <= slot) list.resize(slot + 1);
  list[slot] = m;
  r->SetMaterials(std::move(list));
}
}  // namespace

void TransformationTextures::SetTexture() {
  // The shorter list sets the limit, so the index is valid in both: with 4 body and 3 side
  // materials, choice 3 is refused and nothing is painted.
  auto n = static_cast<int>(std::min(_Robottexture.size(), _Robotsidetexture.size()));
  if (vIndex < 0 || vIndex >= n) {
    engine().log().Error("TransformationTextures: {}: no paint for robot choice {}", gameObject()->Path(), vIndex);
    return;
  }
  for (auto& part : RobotBody) PutMaterial(part.get(), 0, _Robottexture[vIndex]);
  for (auto& part : RobotBody) PutMaterial(part.get(), 1, _Robotsidetexture[vIndex]);
  for (auto& part : RobotSide) {
    auto* r = part ? part->GetComponent<Renderer>() : nullptr;
    if (r) r->SetSharedMaterial(_Robotsidetexture[vIndex]);
  }
}

}  // namespace ish
