/*
 * Exposes a test component's fields and methods under string names, and holds the actions that
 * reach past the object into stored preferences, scene loading, engine time and toasts.
 */
#include "tests/app/support/Gadget.h"

#include "engine/prefs/Prefs.h"
#include "platform/device/ToastSink.h"

namespace ish::test {

ISH_COMPONENT(Gadget)

void Gadget::Bind(TypeBuilder<Gadget>& b) {
  // These strings are what lookups by name must match, so changing one breaks its users without a
  // compile error.
  b.Field("count", &Gadget::count)
      .Field("speed", &Gadget::speed)
      .Field("label", &Gadget::label)
      .Field("spot", &Gadget::spot)
      .Field("target", &Gadget::target)
      .Field("scoreText", &Gadget::scoreText)
      .Field("bars", &Gadget::bars)
      .Field("startPref", &Gadget::startPref)
      .Field("startScene", &Gadget::startScene)
      .Method("Click", &Gadget::Click)
      .Method("Add", &Gadget::Add)
      .Method("Scale", &Gadget::Scale)
      .Method("Rename", &Gadget::Rename)
      .Method("Toggle", &Gadget::Toggle)
      .Method("Aim", &Gadget::Aim)
      .Method("Doubled", &Gadget::Doubled)
      .Method("Freeze", &Gadget::Freeze)
      .Method("SayToast", &Gadget::SayToast);
}

void Gadget::Start() {
  // Written before the scene load is requested, so the new scene finds the key already set.
  if (!startPref.empty()) Prefs::Of(engine())->SetInt(startPref, 1);
  if (!startScene.empty()) engine().LoadScene(startScene);
}

// Acts on the whole engine's clock, not just this object, and lasts until something sets the scale
// again.
void Gadget::Freeze() { engine().time().timeScale = 0; }

void Gadget::SayToast(std::string text) { ToastSink::PushToCurrent(std::move(text), true); }

}  // namespace ish::test
