/*
 * Awake reads the stored mode, hides the objects and either settles the matter at once or leaves
 * it to Update. done_ marks it as settled, after which Update does nothing.
 */
#include "game/enemies/ShowInModes.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(ShowInModes)

void ShowInModes::Bind(TypeBuilder<ShowInModes>& b) {
  b.Field("modes", &ShowInModes::modes).Field("objects", &ShowInModes::objects).Field("when", &ShowInModes::when);
}

void ShowInModes::Show(bool show) {
  for (auto& o : objects)
    if (GameObject* g = o.get()) g->SetActive(show);
}

void ShowInModes::Awake() {
  Prefs* prefs = Prefs::Of(engine());
  int mode = prefs ? prefs->GetInt(keys::kMode) : 0;
  listed_ = std::find(modes.begin(), modes.end(), mode) != modes.end();
  Show(false);
  // An unlisted mode is finished here, with the objects left hidden.
  done_ = !listed_;
  if (listed_ && !when) {
    Show(true);
    done_ = true;
  }
}

void ShowInModes::Update() {
  if (done_) return;
  GameObject* w = when.get();
  // Also passes when the awaited object has since been destroyed, so the set still appears.
  if (w && !w->activeInHierarchy()) return;
  Show(true);
  done_ = true;
}

}  // namespace ish
