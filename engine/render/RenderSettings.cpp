#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/render/Materials.h"

namespace ish {

ISH_COMPONENT(RenderSettings)

void RenderSettings::Bind(TypeBuilder<RenderSettings>& b) {
  b.Field("skybox", &RenderSettings::skybox)
      .Field("ambientLight", &RenderSettings::ambientLight)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("sunRotation", &RenderSettings::sunRotation)
      .Field("sunColor", &RenderSettings::sunColor)
      .Field("shadowStrength", &RenderSettings::shadowStrength);
}

void RenderSettings::Awake() {
  skybox = skybox ? Materials::Resolve(engine(), skybox, gameObject()->Path()) : std::make_shared<Material>();
}

void RenderSettings::OnEnable() { instance = this; }

void RenderSettings::OnDisable() {
  if (instance == this) instance = nullptr;
}

RenderSettings* RenderSettings::Current(const Engine& e) {
  RenderSettings* r = instance.get();
  if (r && &r->engine() == &e) return r;
  // The latest one went away: another enabled one (a scene loaded additively, say) takes over.
  for (RenderSettings* other : e.FindObjectsOfType<RenderSettings>())
    if (other->enabled()) {
      instance = other;
      return other;
    }
  return nullptr;
}

Material& RenderSettings::Skybox(Engine& e) {
  if (RenderSettings* r = Current(e)) {
    if (!r->skybox) r->skybox = std::make_shared<Material>();
    return *r->skybox;
  }
  // Per engine: an engine made where a gone one stood must get its own warning and sky.
  struct StandIn {
    Material sky;
    bool warned = false;
  };
  StandIn& s = e.Owned<StandIn>();
  if (!s.warned) {
    s.warned = true;
    e.log().Error("RenderSettings: no RenderSettings in the scene; sky changes are lost");
  }
  return s.sky;
}

}  // namespace ish
