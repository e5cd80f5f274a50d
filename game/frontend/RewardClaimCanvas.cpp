/*
 * Ties two effects to the active state of its object: enabling hides the listed canvases and dims
 * the music, disabling undoes both. The return is to fixed values, not remembered ones: listed
 * canvases are shown even if they were hidden before, and the volume becomes kNormalVolume.
 */
#include "game/frontend/RewardClaimCanvas.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/frontend/FrontendUtil.h"

namespace ish {

ISH_COMPONENT(RewardClaimCanvas)

void RewardClaimCanvas::Bind(TypeBuilder<RewardClaimCanvas>& b) {
  b.Field("hidecanvas", &RewardClaimCanvas::hidecanvas).Field("mainmenuBG", &RewardClaimCanvas::mainmenuBG);
}

void RewardClaimCanvas::SetMusicVolume(float v) {
  if (AudioSource* a = mainmenuBG.get()) a->volume = v;
  else engine().log().Error("RewardClaimCanvas: mainmenuBG on {} is not set", gameObject()->Path());
}

void RewardClaimCanvas::OnEnable() {
  HideAll(hidecanvas, *this, "hidecanvas");
  SetMusicVolume(kDimmedVolume);
}

void RewardClaimCanvas::OnDisable() {
  // Sets the volume directly, because SetMusicVolume would log an error for a source that is
  // already gone.
  if (AudioSource* a = mainmenuBG.get()) a->volume = kNormalVolume;
  // During a scene unload the hidden canvases may already be gone: nothing to show then.
  for (const auto& c : hidecanvas)
    if (GameObject* g = c.get()) g->SetActive(true);
}

}  // namespace ish
