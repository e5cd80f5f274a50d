// The game's sound switches, heard through the mixer in the shipped scenes: the settings
// panel's music switch, the stored sound switch the city's effects obey, and the results
// screen turning the game down while its jingle stays heard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/mixer/SoundOutput.h"
#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/gameplay/StoredProgress.h"
#include "game/gameplay/UIManager.h"

using namespace ish;

namespace {

class GameSound : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void Load(const std::string& scene, int soundSwitch) {
    engine = std::make_unique<Engine>(EngineConfig{.echoLog = false});
    engine->AddModule<AudioClips>(DefaultDataRoot() / "audio" / "clips.json");
    engine->AddModule<Prefs>(std::filesystem::path{}).SetInt(keys::kSfxPlayerActive, soundSwitch);
    store = std::make_unique<DataStore>(DefaultDataRoot());
    ASSERT_EQ(store->Attach(*engine), "");
    ASSERT_EQ(engine->LoadSceneNow(scene), "");
    out = std::make_unique<SoundOutput>();
    std::string err;
    ASSERT_TRUE(out->Open(DefaultDataRoot() / "audio", err)) << err;
    Hear();
  }
  void Hear() {
    engine->Frame(0.02f);
    out->Sync(*engine);
  }
  // The heard volume (0..128) of the named object's channel; -1 when it has none.
  int Volume(const std::string& name) const {
    for (const auto& c : out->Channels()) {
      const std::string& s = c.source;
      if (s.size() >= name.size() + 1 && s.compare(s.size() - name.size() - 1, std::string::npos, "/" + name) == 0)
        return c.playing ? c.volume : -1;
    }
    return -1;
  }
  bool Press(const char* path) {
    GameObject* g = engine->FindPath(path);
    return g && g->GetComponent<Button>() && g->GetComponent<Button>()->Press();
  }
  void TearDown() override {
    out.reset();  // the mixer goes before the sources it follows
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<DataStore> store;
  std::unique_ptr<SoundOutput> out;
};

TEST_F(GameSound, TheMusicSwitchSilencesTheMenuMusicAndBringsItBack) {
  Load("MainMenu", 1);
  ASSERT_GT(Volume("MenuMusic"), 0) << "the menu music is heard";
  ASSERT_TRUE(Press("/Canvas/MainButtons/Settings"));
  ASSERT_TRUE(Press("/Canvas/SettingsPanel/Music"));
  Hear();
  EXPECT_LE(Volume("MenuMusic"), 0) << "music off";
  ASSERT_TRUE(Press("/Canvas/SettingsPanel/Music"));
  Hear();
  EXPECT_GT(Volume("MenuMusic"), 0) << "music on again";
}

// The city's sound effects start only with the stored sound switch on; the results screen
// turns every other sound down and keeps its jingle heard.
TEST_F(GameSound, TheSoundSwitchAndTheResultsScreenSilenceTheCity) {
  Load("GamePlay", 0);
  EXPECT_EQ(Volume("CityAmbience"), -1) << "sound off: the city is silent";
  Load("GamePlay", 1);
  ASSERT_GT(Volume("CityAmbience"), 0) << "sound on: the city is heard";
  UIManager* ui = nullptr;
  for (UIManager* u : engine->FindObjectsOfType<UIManager>(true)) ui = u;
  ASSERT_NE(ui, nullptr);
  ui->GameOverUI(true);
  Hear();
  EXPECT_LE(Volume("CityAmbience"), 0) << "the results screen turns the city down";
  EXPECT_GT(Volume("LevelCompleteSound"), 0) << "the win jingle is heard over it";
}

}  // namespace
