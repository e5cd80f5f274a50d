#pragma once
// A headless engine with in-memory stored settings, a URL opener, analytics, and scene loads
// that build an empty scene for each known name and count how often each was asked for.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/analytics/Analytics.h"
#include "platform/url/UrlOpener.h"

namespace ish::test {

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = &engine.AddModule<Prefs>(prefsDir);
    urls = &engine.AddModule<UrlOpener>();
    analytics = &engine.AddModule<Analytics>(std::filesystem::path{});
    engine.SetBuildList({"Startup", "MainMenu", "LevelSelection", "CarShop", "GamePlay"});
    engine.SetSceneLoader([this](const std::string& name, Scene& staging) -> std::string {
      static const std::set<std::string> known = {"Startup", "MainMenu", "LevelSelection", "CarShop", "GamePlay"};
      if (!known.count(name)) return "LoadScene: no scene named \"" + name + "\"";
      ++loads[name];
      engine.CreateObjectIn(staging, name + "Root");
      return {};
    });
  }

  GameObject* Obj(const std::string& name, GameObject* parent = nullptr) { return engine.CreateObject(name, parent); }
  GameObject* ButtonObj(const std::string& name) {
    GameObject* g = Obj(name);
    g->AddComponent<Button>();
    return g;
  }
  AudioSource* Source(GameObject* g) {
    auto* a = g->AddComponent<AudioSource>();
    a->playOnAwake = false;
    return a;
  }
  std::string ActiveScene() { return engine.activeScene() ? engine.activeScene()->name() : ""; }
  int LogCount(const std::string& text) {
    int n = 0;
    for (const auto& l : engine.log().Lines()) n += l.text.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  bool Logged(const std::string& text) { return LogCount(text) > 0; }
  // Without an ad manager in the scene every request for an ad is one logged line.
  int AdRequests() { return LogCount("no MediatedAds_Multiple in the scene"); }

  std::filesystem::path prefsDir;  // empty: settings in memory only
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs* prefs = nullptr;
  UrlOpener* urls = nullptr;
  Analytics* analytics = nullptr;
  std::map<std::string, int> loads;  // times each scene was built
};

}  // namespace ish::test
