#include "app/host/Host.h"

#include <cstdlib>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Materials.h"
#include "engine/render/Meshes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "platform/ads/AdNetworks.h"
#include "platform/analytics/Analytics.h"
#include "platform/controls/TouchInput.h"
#include "platform/device/ToastSink.h"
#include "platform/url/UrlOpener.h"

namespace ish {

namespace fs = std::filesystem;

fs::path DefaultSaveDir() {
  // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "ironshift";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "ironshift";
  return fs::current_path() / "ironshift-data";
}

namespace {
EngineConfig ConfigOf(const HostOptions& o) {
  EngineConfig c;
  c.seed = o.seed;
  c.frameDt = o.frameDt;
  c.echoLog = o.echoLog;
  return c;
}
}  // namespace

Host::Host(HostOptions options)
    : options_(std::move(options)),
      engine_(ConfigOf(options_)),
      store_(options_.assets.empty() ? DefaultDataRoot() : options_.assets) {
  prefs_ = &engine_.AddModule<Prefs>(options_.saveDir, &engine_.log());
  analytics_ = &engine_.AddModule<Analytics>(options_.saveDir);
  toasts_ = &engine_.AddModule<ToastSink>(&engine_.log());
  engine_.AddModule<PhysicsWorld>(engine_);
  auto& nav = engine_.AddModule<Navigation>(engine_);  // after physics: it bakes from the static colliders
  if (!options_.saveDir.empty()) nav.cacheDir = options_.saveDir / "navcache";
  engine_.AddModule<UrlOpener>();
  engine_.AddModule<ads::AdNetworks>(engine_);
  // Assets come from the same data folder as the scenes, whichever it is.
  const fs::path& root = store_.root();
  engine_.AddModule<AudioClips>(root / "audio" / "clips.json");
  engine_.AddModule<Materials>(root / "materials.json");
  engine_.AddModule<AnimatorControllers>(root / "animators");
  startupError_ = store_.Attach(engine_);
  // Keys and buttons: the shipped bindings unless the data folder has its own; a bad file
  // keeps them and is reported.
  TouchInput& input = engine_.AddModule<TouchInput>();
  input.SetBindings(DefaultBindings());
  if (fs::exists(root / "input.json"))
    if (std::string err = input.LoadBindings(root / "input.json"); !err.empty())
      startupError_ += (startupError_.empty() ? "" : "; ") + err;
  // The meshes beside the models that name them, as validate reads them; a data folder with
  // none of its own draws the shipped ones.
  if (fs::exists(root / "meshes.json"))
    if (std::string err = engine_.AddModule<Meshes>().LoadFile(root / "meshes.json"); !err.empty())
      startupError_ += (startupError_.empty() ? "" : "; ") + err;
  if (!startupError_.empty()) engine_.log().Error("{}", startupError_);
  // Wraps the data loader so a failed load is remembered, whoever asked for it.
  engine_.SetSceneLoader([this](const std::string& name, Scene& staging) {
    std::string err = store_.LoadScene(engine_, name, staging);
    if (!err.empty()) failedLoads_.push_back(err);
    return err;
  });
}

Host::~Host() { prefs_->Flush(); }

}  // namespace ish
