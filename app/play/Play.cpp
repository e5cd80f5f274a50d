#include "app/play/Play.h"

#include <cstdio>

#include "app/host/Host.h"
#include "app/host/Runner.h"
#include "engine/prefs/Prefs.h"

#ifdef ISH_HAVE_WINDOW
#include <algorithm>
#include <fstream>

#include "app/console/Console.h"
#include "app/play/AdsOnScreen.h"
#ifdef ISH_HAVE_MIXER
#include "engine/audio/mixer/SoundOutput.h"
#endif
#include "app/play/InputFeed.h"
#include "engine/render/Screen.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/FullScreenAds.h"
#include "platform/device/ToastSink.h"
#include "engine/render/window/GlWindow.h"
#endif

namespace ish {

#ifndef ISH_HAVE_WINDOW

const char* NoWindowReason() {
  return "this build has no window (configured with ISH_WINDOW=OFF, or SDL2, OpenGL or stb was not found); "
         "install libsdl2-dev, libgl-dev and libstb-dev and rebuild, or use `ironshift run`";
}

int Play(Host&, const PlayOptions&) {
  std::fprintf(stderr, "ironshift play: %s\n", NoWindowReason());
  return 1;
}

#else

const char* NoWindowReason() { return nullptr; }

namespace {
// A long stall (a dragged window, a debugger) must not throw the game seconds ahead at once.
constexpr double kMaxFrameSeconds = 0.1;
}  // namespace

int Play(Host& host, const PlayOptions& o) {
  Engine& e = host.engine();
  if (!host.startupError().empty()) std::fprintf(stderr, "ironshift play: %s\n", host.startupError().c_str());
  GlWindow& window = e.AddModule<GlWindow>();
  std::string err;
  GlWindow::Options wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.vsync = o.vsync;
  wo.data = host.store().root();
  if (!window.Open(e, wo, err)) {
    std::fprintf(stderr, "ironshift play: %s\n", err.c_str());
    return 1;
  }
  InputFeed feed;
  window.AddEventHandler([&feed](Engine& eng, const SDL_Event& ev) { feed.Handle(eng, ev); });
  std::string note;
  const std::string start = ChooseStartScene(host, note);
  if (!note.empty()) std::fprintf(stderr, "ironshift play: %s\n", note.c_str());
  if (start.empty()) {
    std::fprintf(stderr, "ironshift play: no scene to start from in %s\n", host.store().root().string().c_str());
    return 1;
  }
  if (std::string loadErr = e.LoadSceneNow(start); !loadErr.empty()) {
    std::fprintf(stderr, "ironshift play: %s\n", loadErr.c_str());
    return 1;
  }

#ifdef ISH_HAVE_MIXER
  // Sound is welcome but not needed: without a sound device the game plays silent.
  SoundOutput& sound = e.AddModule<SoundOutput>();
  if (std::string soundErr; !sound.Open(host.store().root() / "audio", soundErr))
    std::fprintf(stderr, "ironshift play: playing without sound (%s)\n", soundErr.c_str());
#endif
  window.ShowReadout(o.readout);
  // Ads and toasts over everything, as the phone's own layers are.
  ToastsOnScreen toasts;
  window.AddOverlay([&](OverlayPainter& p) {
    toasts.Update(host.toasts(), e.time().unscaledTime);
    const float scale = AdScale(static_cast<float>(p.width()), static_cast<float>(p.height()));
    DrawAdsAndToast(p, AdsOnScreen(e), toasts.current(), scale);
  });
  // A full-screen ad covers the game: clicks and the back key are the ad's while it is up.
  window.AddClickHandler([&](Vec2 px) {
    const float w = static_cast<float>(Screen::Width(e)), h = static_cast<float>(Screen::Height(e));
    return ClickOnAds(e, px, w, h, AdScale(w, h));
  });
  window.AddBackHandler([](Engine& eng) { return ads::BackOnFullScreenAd(ads::AdNetworks::Of(eng)); });
  if (!o.script.empty()) {
    std::ifstream in(o.script);
    if (!in) {
      std::fprintf(stderr, "ironshift play: cannot read %s\n", o.script.string().c_str());
      return 1;
    }
    console::Console c(host);
    for (std::string line; std::getline(in, line) && !c.quitting();)
      if (auto answer = c.Execute(line); answer && answer->find("\"ok\":false") != std::string::npos)
        std::fprintf(stderr, "ironshift play: %s: %s\n", line.c_str(), answer->c_str());
  }

  // With vsync off the game runs as fast as it draws (measuring); with vsync wanted but not
  // granted, frames are held to the display's rate here.
  const double pace = window.vsync() || !o.vsync ? 0 : 1.0 / std::max(window.refreshRate(), 1);
  double last = GlWindow::Seconds();
  bool shotOk = o.screenshot.empty();
  for (long long n = 0; !e.quitRequested() && (o.frames <= 0 || n < o.frames); ++n) {
    window.PumpEvents(e);
    if (e.quitRequested()) break;
    double now = GlWindow::Seconds();
    if (pace > 0 && now - last < pace) {  // no vsync: wait out the display's frame ourselves
      GlWindow::Wait(pace - (now - last));
      now = GlWindow::Seconds();
    }
    const double dt = now - last;
    last = now;
    e.Frame(o.fixedDt > 0 ? o.fixedDt : static_cast<float>(std::clamp(dt, 1e-4, kMaxFrameSeconds)));
    if (!o.screenshot.empty() && o.frames > 0 && n + 1 == o.frames) {
      shotOk = window.SaveScreenshot(o.screenshot, err);
      if (!shotOk) std::fprintf(stderr, "ironshift play: %s\n", err.c_str());
    }
    window.Present();
  }
  if (!host.prefs().Flush()) std::fprintf(stderr, "ironshift play: stored settings could not be saved\n");
  for (const std::string& f : host.failedLoads()) std::fprintf(stderr, "ironshift play: scene load failed: %s\n", f.c_str());
  if (!shotOk && err.empty())
    std::fprintf(stderr, "ironshift play: the game quit before frame %lld; no screenshot written\n", o.frames);
  return shotOk && host.failedLoads().empty() ? 0 : 1;
}

#endif

}  // namespace ish
