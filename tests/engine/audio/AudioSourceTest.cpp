/*
 * Plays the sources of a fixture scene with no mixer opened, so what is checked is their own
 * bookkeeping: whether they play, how far they are, and how loud they should be. Tests start a
 * source, move the engine's clock, then ask it; clip lengths come from the registry or from the
 * scene. The registry's own tests need no engine and work on files they write to the temporary
 * folder.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"

using namespace ish;

namespace {
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry file was read while the members were built, so its error is asked for here,
    // before a scene relies on the lengths.
    ASSERT_EQ(clips.loadError(), "");
    ASSERT_EQ(store.Attach(engine), "");
    ASSERT_EQ(engine.LoadSceneNow("Sound"), "");
  }
  // The path has to name an object of the loaded scene; the lookup is not checked before use.
  AudioSource* Src(const char* path) { return engine.FindPath(path)->GetComponent<AudioSource>(); }

  Engine engine{EngineConfig{.echoLog = false}};
  AudioClips& clips = engine.AddModule<AudioClips>(std::filesystem::path(ISH_FIXTURES) / "clips.json");
  DataStore store{ISH_FIXTURES};
};
}  // namespace

TEST_F(Sound, AClipStopsOnceItsLengthPassedAtItsPitch) {
  struct Case {
    float pitch;
    // The clip lasts 1 s, so it ends after 1 / pitch: 1 s, 0.5 s and 2 s for the three cases, each
    // checked 0.05 s before and after.
    double stillPlayingAt, stoppedAt;  // game seconds after Play
  };
  for (Case c : {Case{1, 0.95, 1.05}, Case{2, 0.45, 0.55}, Case{0.5, 1.95, 2.05}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource* sfx = Src("/Sfx");
    sfx->pitch = c.pitch;
    sfx->Play();
    engine.AdvanceGameSeconds(c.stillPlayingAt);
    EXPECT_TRUE(sfx->isPlaying());
    // time() is the place in the clip, not the time since Play: at pitch 2, 0.45 s of game time is
    // 0.9 s into the clip.
    EXPECT_NEAR(sfx->time(), c.stillPlayingAt * c.pitch, 0.02);
    // The clock already stands at stillPlayingAt, so just the remaining 0.1 s is added.
    engine.AdvanceGameSeconds(c.stoppedAt - c.stillPlayingAt);
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_EQ(sfx->time(), 0);
  }
}

TEST_F(Sound, PlaybackCountsGameTimeSoAPauseHoldsIt) {
  AudioSource* sfx = Src("/Sfx");
  sfx->Play();
  engine.AdvanceGameSeconds(0.5);
  double at = sfx->time();
  engine.time().timeScale = 0;
  engine.AdvanceRealSeconds(5);
  EXPECT_TRUE(sfx->isPlaying());
  // Compared without a frame's tolerance, because a stopped game clock must not add even one
  // frame.
  EXPECT_DOUBLE_EQ(sfx->time(), at);
  engine.time().timeScale = 1;
  // 0.5 + 0.6 = 1.1 s of game time, past the clip's 1 s; the five real seconds do not count.
  engine.AdvanceGameSeconds(0.6);
  EXPECT_FALSE(sfx->isPlaying());
}

TEST_F(Sound, PlaysWhenCreatedLoopsAndFallsSilentWhenSwitchedOff) {
  AudioSource* music = Src("/Music");
  EXPECT_TRUE(music->isPlaying()) << "playOnAwake starts it with the scene";
  EXPECT_FALSE(Src("/Voice")->isPlaying());
  // Two full passes of 3 s and half of a third: 7.5 - 6 = 1.5.
  engine.AdvanceGameSeconds(7.5);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 1.5, 0.02) << "the loop wraps at the clip's 3 s";

  engine.FindPath("/Music")->SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  music->Play();
  EXPECT_FALSE(music->isPlaying()) << "a source that is off cannot be started";
  engine.FindPath("/Music")->SetActive(true);
  EXPECT_TRUE(music->isPlaying()) << "switched on again, it starts over";
  EXPECT_EQ(music->time(), 0);
}

// A silent source leaves the frame's pass (nothing to bring up to the clock) and whatever
// starts it, its clip or a one-shot, puts it back.
TEST_F(Sound, ASilentSourceLeavesTheFramesPassUntilStartedAgain) {
  AudioSource* sfx = Src("/Sfx");
  // A new source is in the pass even when nothing plays; its first frame takes it out.
  EXPECT_TRUE(sfx->updating());
  engine.Frame();
  EXPECT_FALSE(sfx->updating()) << "never started";
  for (bool oneShot : {false, true}) {
    SCOPED_TRACE(oneShot ? "a one-shot" : "the clip");
    oneShot ? sfx->PlayOneShot(AudioClip{"Boom"}) : sfx->Play();
    EXPECT_TRUE(sfx->updating());
    // Half way through the 1 s sound; the 0.6 s that follow bring it to 1.1 s.
    engine.AdvanceGameSeconds(0.5);
    EXPECT_TRUE(sfx->updating()) << "sounding";
    engine.AdvanceGameSeconds(0.6);
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_FALSE(sfx->updating()) << "its 1 s is over";
  }
  Src("/Music")->Stop();
  // The pass is checked after a frame, not straight after Stop.
  engine.Frame();
  EXPECT_FALSE(Src("/Music")->updating()) << "stopped";
  engine.FindPath("/Music")->SetActive(false);
  engine.FindPath("/Music")->SetActive(true);
  EXPECT_TRUE(Src("/Music")->updating()) << "started again with its object";
}

TEST_F(Sound, OneShotsPlayOverTheClipAndStopWithIt) {
  AudioSource* sfx = Src("/Sfx");
  sfx->PlayOneShot(AudioClip{"Coin"}, 0.5f);
  sfx->PlayOneShot(AudioClip{"Boom"});
  EXPECT_TRUE(sfx->isPlaying());
  EXPECT_EQ(sfx->clip.name, "Boom") << "a one-shot leaves the clip alone";
  EXPECT_EQ(sfx->oneShots().size(), 2u);
  // Longer than the coin's 0.25 s but short of the other shot's 1 s, so one of the two remains.
  engine.AdvanceGameSeconds(0.3);
  ASSERT_EQ(sfx->oneShots().size(), 1u) << "the 0.25 s coin is done";
  EXPECT_EQ(sfx->oneShots()[0].clip.name, "Boom");
  // The clip itself was never started here, so this shows that Stop ends one-shots too.
  sfx->Stop();
  EXPECT_FALSE(sfx->isPlaying());

  // By name, as a bound call or the console would.
  sfx->type()->FindMethod("PlayOneShot", Arg("Coin"))->call(*sfx, Arg("Coin"));
  // The call gave a clip name and no volume, and the shot still plays.
  EXPECT_TRUE(sfx->isPlaying());
}

// loopPlaying() and silent() answer for isPlaying() without the clock: each claim must still
// hold however long passes before isPlaying() is asked, and neither may be claimed where the
// answer could change (a clip that ends, a pause, a one-shot).
TEST_F(Sound, WhatIsKnownToPlayWithoutTheClockStaysTrueAsTimePasses) {
  struct Case {
    const char* what;
    const char* path;
    // A plain function pointer, so the lambdas in the table cannot capture; they get the source as
    // their argument.
    void (*set)(AudioSource&);
    // The first two are asked right after set, the third 4 s later. Both false means the answer
    // depends on the clock, as for a clip that will end.
    bool loopPlaying, silent, playingLater;
  } const cases[] = {
      {"a looping clip", "/Music", [](AudioSource&) {}, true, false, true},
      {"a clip that ends", "/Sfx", [](AudioSource& s) { s.Play(); }, false, false, false},
      {"a paused loop", "/Music", [](AudioSource& s) { s.Pause(); }, false, false, false},
      {"a one-shot alone", "/Voice", [](AudioSource& s) { s.PlayOneShot(AudioClip{"Coin"}); }, false, false, false},
      {"a stopped loop", "/Music", [](AudioSource& s) { s.Stop(); }, false, true, false},
      {"nothing started", "/Voice", [](AudioSource&) {}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loaded again for each case, so that a pause or stop from the case before does not carry
    // over.
    ASSERT_EQ(engine.LoadSceneNow("Sound"), "");
    // Looked up after the load, since the load replaces the objects of the previous case.
    AudioSource* s = Src(c.path);
    c.set(*s);
    EXPECT_EQ(s->loopPlaying(), c.loopPlaying);
    EXPECT_EQ(s->silent(), c.silent);
    engine.AdvanceGameSeconds(4);  // past every clip's length but the loop's
    EXPECT_EQ(s->isPlaying(), c.playingLater);
  }
}

TEST_F(Sound, HeardVolumeFollowsTheListenerUnlessIgnored) {
  AudioSource* music = Src("/Music");  // volume 0.5
  AudioSource* voice = Src("/Voice");  // ignores the listener
  engine.audioListenerVolume = 0;
  EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0);
  EXPECT_FLOAT_EQ(voice->EffectiveVolume(), 1);
  engine.audioListenerVolume = 0.5f;
  // Its own 0.5 times the listener's 0.5.
  EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0.25f);
  // Mute wins even for a source that ignores the listener.
  voice->mute = true;
  EXPECT_FLOAT_EQ(voice->EffectiveVolume(), 0);
}

TEST_F(Sound, InlineLengthsNeedNoRegistryAndUnknownClipsAreReported) {
  AudioSource* voice = Src("/Voice");
  voice->Play();
  engine.AdvanceGameSeconds(1.9);
  EXPECT_TRUE(voice->isPlaying()) << "the scene gave Cheer 2 s";

  AudioSource* sfx = Src("/Sfx");
  // This name has no length of its own and is not in the registry, so Play has nothing to time and
  // leaves the source silent.
  sfx->clip = AudioClip{"Nope"};
  sfx->Play();
  EXPECT_FALSE(sfx->isPlaying());
  bool reported = false;
  for (auto& l : engine.log().Lines()) reported = reported || l.text.find("no clip named \"Nope\" (/Sfx)") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST(AudioClips, ABadRegistryFileNamesTheClip) {
  // The process id keeps test runs going on at the same time from sharing a file.
  auto file = std::filesystem::temp_directory_path() / ("ish_" + std::to_string(::getpid()) + "_bad_clips.json");
  // The unnamed stream closes at the end of this statement, so the text is on disk before LoadFile
  // reads it.
  std::ofstream(file) << R"({"clips": {"Good": 1, "Bad": -2}})";
  AudioClips reg;
  std::string err = reg.LoadFile(file);
  EXPECT_NE(err.find("clips.Bad"), std::string::npos) << err;
  EXPECT_NE(err.find("_bad_clips.json"), std::string::npos) << err;
}

TEST_F(Sound, ACopyTakesTheSettingsButNotThePlayback) {
  AudioSource* sfx = Src("/Sfx");
  sfx->volume = 0.3f;
  sfx->Play();
  engine.AdvanceGameSeconds(0.5);
  // Copied in the middle of playback, after the volume was changed: the copy must get 0.3, not the
  // scene's value, and must not start at 0.5 s.
  GameObject* copy = engine.Instantiate(engine.FindPath("/Sfx"));
  AudioSource* c = copy->GetComponent<AudioSource>();
  EXPECT_FLOAT_EQ(c->volume, 0.3f);
  EXPECT_FALSE(c->isPlaying()) << "not set to play when created, so silent";
  EXPECT_TRUE(sfx->isPlaying());
}

TEST(AudioClips, EachListedClipNeedsItsFileOfItsLength) {
  auto dir = std::filesystem::temp_directory_path() / ("ish_" + std::to_string(::getpid()) + "_clip_files");
  std::filesystem::create_directories(dir);
  // A mono 16-bit WAV of `frames` samples at 1000 Hz.
  auto wav = [&](const char* name, uint32_t frames) {
    std::ofstream f(dir / name, std::ios::binary);
    // Writes the bytes in the machine's own order, which matches WAV's on a little-endian one.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers and 2 per sample, so 2036
    // for 1000 frames.
    u32(36 + frames * 2);
    f.write("WAVEfmt ", 8);
    // The format chunk in order: its 16 bytes, PCM, one channel, 1000 samples and 2000 bytes a
    // second, 2 bytes a frame, 16 bits a sample.
    u32(16), u16(1), u16(1), u32(1000), u32(2000), u16(2), u16(16);
    f.write("data", 4);
    u32(frames * 2);
    // The samples are all silence, as the length is what gets checked.
    for (uint32_t i = 0; i < frames; ++i) u16(0);
  };
  // At 1000 Hz, 1000 frames last 1 s and the 500 below last 0.5 s.
  wav("Boom.wav", 1000);
  wav("Short.wav", 500);
  { std::ofstream(dir / "Text.wav") << "not a sound"; }
  AudioClips clips;
  clips.Add("Boom", 1.0f);
  // Short.wav and Text.wav are already in the folder, but they are not listed yet and so raise no
  // error.
  EXPECT_EQ(clips.CheckFiles(dir), "");
  clips.Add("Short", 1.0f);
  clips.Add("Gone", 1.0f);
  clips.Add("Text", 1.0f);
  // One call has to report all three faults: a wrong length, a file that is not there and one that
  // is not a sound.
  std::string err = clips.CheckFiles(dir);
  EXPECT_EQ(err.find("\"Boom\""), std::string::npos) << err;
  EXPECT_NE(err.find("\"Short\""), std::string::npos) << err;
  EXPECT_NE(err.find("lasts 0.5"), std::string::npos) << err;
  EXPECT_NE(err.find("\"Gone\": no file"), std::string::npos) << err;
  EXPECT_NE(err.find("\"Text\""), std::string::npos) << err;
  std::filesystem::remove_all(dir);
}
