#pragma once
// While a reward-claim screen is open: other canvases hidden, the menu music dimmed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AudioSource;

class RewardClaimCanvas : public Component {
 public:
  static constexpr float kDimmedVolume = 0.15f;
  static constexpr float kNormalVolume = 0.4f;

  std::vector<Ref<GameObject>> hidecanvas;
  Ref<AudioSource> mainmenuBG;  // the menu music

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBuilder<RewardClaimCanvas>& b);

 private:
  void SetMusicVolume(float v);
};

}  // namespace ish
