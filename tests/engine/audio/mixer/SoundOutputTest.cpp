/*
 * Runs the mixer on SDL's dummy device and checks the channels it reports. Tests change sources in
 * the engine, then call Sync(), which brings the mixer up to date and copies its channel list;
 * Of() finds a channel in that copy by its object's path. A change shows up in the results after
 * the next Sync(), not before. The last test instead gathers clip names from the game's own scenes
 * and plays each through one source.
 */
#include "engine/audio/mixer/SoundOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"

using namespace ish;

namespace {

// A sound device nobody hears: the mixer runs and reports its channels as it would aloud.
void DummyDevice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

// Uses a fixture scene but the game's own clip list and sound files.
class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Open, as SDL picks its audio driver from the environment when audio is
    // started.
    DummyDevice();
    ASSERT_EQ(clips.loadError(), "");
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("Mixer"), "");
    std::string err;
    ASSERT_TRUE(out.Open(DefaultDataRoot() / "audio", err)) << err;
    // Syncs the mixer alone; channels stays empty until a test calls the fixture's own Sync().
    out.Sync(engine);
  }
  AudioSource* Src(const char* path) { return engine.FindPath(path)->GetComponent<AudioSource>(); }
  // Returns the first match, though a source with one-shots can have several channels. The pointer
  // leads into channels, so the next Sync() makes it stale.
  const SoundOutput::Channel* Of(const std::string& source) const {
    for (const auto& c : channels)
      if (c.source == source) return &c;
    return nullptr;
  }
  void Sync() {
    out.Sync(engine);
    channels = out.Channels();
  }

  Engine engine{EngineConfig{.echoLog = false}};
  AudioClips& clips = engine.AddModule<AudioClips>(DefaultDataRoot() / "audio" / "clips.json");
  DataStore store{ISH_FIXTURES};
  // Declared after the engine and so destroyed before it: the mixer goes before the sources it
  // follows.
  SoundOutput out;
  std::vector<SoundOutput::Channel> channels;
};

// Every component field that holds clips, as clip names.
void ClipNames(const Component& c, std::set<std::string>& names) {
  // Goes on to the base types, so that inherited clip fields count as well.
  for (const TypeInfo* t = c.type(); t; t = t->Base())
    for (const FieldInfo& f : t->fields) {
      if (f.typeName != "clip" && f.typeName != "list<clip>") continue;
      Json v = f.get(t->self(const_cast<Component*>(&c)), nullptr);
      // A clip can come as a plain name or as an object with a name; empty names, meaning no clip
      // is set, are left out.
      auto add = [&](const Json& j) {
        if (j.is_string() && !j.get<std::string>().empty()) names.insert(j.get<std::string>());
        if (j.is_object() && j.contains("name") && !j["name"].get<std::string>().empty()) names.insert(j["name"].get<std::string>());
      };
      if (v.is_array())
        for (const Json& j : v) add(j);
      else
        add(v);
    }
}

void Walk(GameObject& g, std::set<std::string>& names) {
  for (const auto& c : g.components()) ClipNames(*c, names);
  for (auto& child : g.children()) Walk(*child, names);
}

}  // namespace

TEST_F(Mixer, ChannelsFollowVolumeLoopDistanceAndPanning) {
  Sync();
  const auto* music = Of("/Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->playing);
  EXPECT_TRUE(music->looping);
  EXPECT_EQ(music->volume, 64) << "volume 0.5 of 128";
  EXPECT_EQ(music->left, music->right) << "a flat sound is not placed";

  const auto* near = Of("/Engine");
  const auto* far = Of("/FarEngine");
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  // Beyond 2 m the volume falls as 2 / distance: 2/4 of 128 is 64, and 2/40 of 128 is 6.4, cut to
  // 6.
  EXPECT_EQ(near->volume, 64) << "4 m away with full volume to 2 m: half";
  EXPECT_EQ(far->volume, 6) << "40 m: a twentieth";
  EXPECT_GT(near->right, near->left) << "to the listener's right";
  EXPECT_EQ(far->left, far->right) << "straight ahead";

  engine.FindPath("/FarEngine")->transform().SetPosition({0, 0, 150});
  Sync();
  // Looked up again, because near and far point into the list from before this Sync().
  ASSERT_NE(Of("/FarEngine"), nullptr);
  EXPECT_EQ(Of("/FarEngine")->volume, 0) << "past its greatest distance";
}

TEST_F(Mixer, PauseMuteStopAndTheListenerVolumeAreHeard) {
  AudioSource* music = Src("/Music");
  music->Pause();
  Sync();
  // A paused source keeps its channel, while a stopped one, further down, loses it.
  ASSERT_NE(Of("/Music"), nullptr);
  EXPECT_TRUE(Of("/Music")->paused);
  music->UnPause();
  Sync();
  EXPECT_FALSE(Of("/Music")->paused);

  music->mute = true;
  Sync();
  EXPECT_EQ(Of("/Music")->volume, 0);
  // Undone so that the next zero can come from the listener volume alone.
  music->mute = false;

  engine.audioListenerVolume = 0;  // the results screen turns the game down
  Sync();
  EXPECT_EQ(Of("/Music")->volume, 0);
  EXPECT_EQ(Of("/Engine")->volume, 0);
  ASSERT_NE(Of("/Jingle"), nullptr);
  EXPECT_EQ(Of("/Jingle")->volume, 128) << "a source that ignores the listener volume stays heard";
  engine.audioListenerVolume = 1;

  music->Stop();
  Sync();
  EXPECT_EQ(Of("/Music"), nullptr);
  engine.FindPath("/Engine")->SetActive(false);
  Sync();
  EXPECT_EQ(Of("/Engine"), nullptr) << "a source switched off falls silent";
}

TEST_F(Mixer, APitchPlaysItsOwnCopyAndOneShotsPlayOverTheClip) {
  AudioSource* music = Src("/Music");
  music->pitch = 1.5f;
  Sync();
  ASSERT_NE(Of("/Music"), nullptr);
  EXPECT_FLOAT_EQ(Of("/Music")->pitch, 1.5f);
  EXPECT_TRUE(Of("/Music")->playing);

  AudioSource* shots = Src("/Shots");
  shots->PlayOneShot(AudioClip{"Explosion"});
  shots->PlayOneShot(AudioClip{"Explosion"}, 0.5f);
  Sync();
  int explosions = 0;
  // Counted by hand, since Of() would stop at the first of the two.
  for (const auto& c : channels)
    if (c.source == "/Shots" && c.clip == "Explosion") ++explosions;
  EXPECT_EQ(explosions, 2) << "two shots of one clip are two sounds";
}

// Every clip any scene of the game names is listed with its length, and its file plays.
TEST_F(Mixer, EveryClipTheGameNamesIsListedAndPlaysFromItsFile) {
  std::set<std::string> named;
  for (const auto& entry : std::filesystem::directory_iterator(DefaultDataRoot() / "scenes")) {
    // build.json lies among the scenes but is not loaded as one.
    if (entry.path().extension() != ".json" || entry.path().stem() == "build") continue;
    // Each scene gets an engine of its own; the names collect in one set, so a clip used in
    // several scenes is tried once.
    Engine game{EngineConfig{.echoLog = false}};
    game.AddModule<AudioClips>(DefaultDataRoot() / "audio" / "clips.json");
    DataStore data{DefaultDataRoot()};
    ASSERT_EQ(data.Attach(game), "");
    ASSERT_EQ(game.LoadSceneNow(entry.path().stem().string()), "") << entry.path();
    for (const auto& root : game.activeScene()->roots()) Walk(*root, named);
  }
  // With no names the loop below would pass without checking anything.
  ASSERT_FALSE(named.empty());
  AudioSource* player = Src("/Shots");
  player->loop = true;  // held on, so the check does not race a short clip's end
  for (const std::string& name : named) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(clips.Has(name)) << "not in audio/clips.json: give it a sound in scripts/make_sounds.py and run it";
    player->clip = AudioClip{name};
    player->Play();
    Sync();
    // One source plays all the clips in turn, so its channel has to change to the new clip on each
    // Sync().
    const auto* c = Of("/Shots");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip, name);
    EXPECT_TRUE(c->playing);
  }
  // Asked after all the names were played, so a clip whose file was missing on the way would show
  // up here.
  EXPECT_TRUE(out.missing().empty());
}
