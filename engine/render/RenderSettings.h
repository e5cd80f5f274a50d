#pragma once
// A scene's lighting and sky. One object of each scene carries it; game code reaches the sky
// through RenderSettings::Skybox(engine) ("_Exposure", "_Rotation" and the like).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

namespace ish {

class RenderSettings : public Component {
 public:
  // The settings of the most recently enabled scene.
  static inline Ref<RenderSettings> instance;

  MaterialPtr skybox;                       ///< sky material; none: a plain white sky material
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;                 ///< per metre; default 0.01
  Vec3 sunRotation{50, -30, 0};             ///< euler degrees; the sunlight travels along its forward
  Color sunColor{1, 0.96f, 0.88f, 1};       ///< light of the sun at full strength
  float shadowStrength = 0.45f;             ///< 0 no shadows .. 1 black shadows; default 0.45

  // The live sky material. Without settings in the scene this is logged (once per engine)
  // and a stand-in material is returned, so callers never hold null.
  static Material& Skybox(Engine& e);
  static RenderSettings* Current(const Engine& e);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBuilder<RenderSettings>& b);
};

}  // namespace ish
