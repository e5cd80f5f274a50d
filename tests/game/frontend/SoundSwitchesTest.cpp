/*
 * Checks which clips and sources would be heard, by reading the one-shot list, playing flag or
 * effective volume of an AudioSource. SoundHandler is reached through its static instance, which
 * the newest handler takes over, so VoiceOverDraws can build a new handler and draw from it at
 * once. The other tests cover the stored sound switch and the sources that ignore the listener's
 * volume.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/IgnoreAudioListener.h"
#include "game/frontend/SfxCheck.h"
#include "game/frontend/SoundHandler.h"
#include "game/gameplay/StoredProgress.h"

using namespace ish;

namespace {
class Sounds : public ::testing::Test {
 protected:
  void SetUp() override { prefs = &engine.AddModule<Prefs>(std::filesystem::path{}); }
  // The clips each voice-over call played, over many calls.
  std::set<std::string> VoiceOverDraws(std::vector<AudioClip> clips, int calls) {
    GameObject* obj = engine.CreateObject("SoundHandler");
    auto* src = obj->AddComponent<AudioSource>();
    src->playOnAwake = false;
    auto* handler = obj->AddComponent<SoundHandler>();
    handler->audioSource = src;
    handler->sounds = std::move(clips);
    std::set<std::string> seen;
    for (int i = 0; i < calls; ++i) {
      SoundHandler::instance->PlayVoiceOverSound();
      seen.insert(src->oneShots().back().clip.name);
    }
    return seen;
  }
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs* prefs = nullptr;
};
}  // namespace

TEST_F(Sounds, TheVoiceOverDrawNeverPicksTheLastClip) {
  EXPECT_EQ(VoiceOverDraws({{"A", 1}, {"B", 1}}, 100), (std::set<std::string>{"A"}));
  // With four clips the draw covers indexes 0 to 2, so D stays out; 200 calls make it very
  // unlikely that A, B or C is missed. A single clip is the exception and is still played.
  EXPECT_EQ(VoiceOverDraws({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}}, 200),
            (std::set<std::string>{"A", "B", "C"}));
  EXPECT_EQ(VoiceOverDraws({{"Only", 1}}, 5), (std::set<std::string>{"Only"}));
}

TEST_F(Sounds, TheNewestHandlerTakesOverAndAHandlerWithoutClipsLogsInsteadOfCrashing) {
  VoiceOverDraws({{"A", 1}}, 1);
  auto* second = engine.CreateObject("Second")->AddComponent<SoundHandler>();
  EXPECT_EQ(SoundHandler::instance.get(), second);
  second->PlayVoiceOverSound();
  second->cashCollectSound();
  // One error from each of the two calls; the first handler's draw added none.
  EXPECT_EQ(engine.log().ErrorCount(), 2u);
}

TEST_F(Sounds, CashSoundPlaysOnTheHandlersSource) {
  GameObject* obj = engine.CreateObject("SoundHandler");
  auto* src = obj->AddComponent<AudioSource>();
  auto* handler = obj->AddComponent<SoundHandler>();
  handler->audioSource = src;
  handler->cashcollect = AudioClip{"Cash", 1};
  handler->cashCollectSound();
  ASSERT_EQ(src->oneShots().size(), 1u);
  EXPECT_EQ(src->oneShots()[0].clip.name, "Cash");
}

TEST_F(Sounds, TheSoundSwitchStartsTheSourceOnlyWhenItIsOne) {
  // The unwritten case must come first, because later passes leave a value in the same settings.
  for (int stored : {-1, 0, 1, 2}) {  // -1: never written
    SCOPED_TRACE(stored);
    if (stored >= 0) prefs->SetInt(keys::kSfxPlayerActive, stored);
    GameObject* obj = engine.CreateObject("Sfx");
    // Held inactive so that the source and the switch wake together, with clip and playOnAwake
    // already set.
    obj->SetActive(false);
    auto* src = obj->AddComponent<AudioSource>();
    src->clip = AudioClip{"Engine", 5};
    src->playOnAwake = true;
    obj->AddComponent<SfxCheck>();
    obj->SetActive(true);
    EXPECT_EQ(src->isPlaying(), stored == 1);
  }
}

TEST_F(Sounds, ChosenSourcesStayAudibleWhenTheListenerIsMuted) {
  auto* kept = engine.CreateObject("Jingle")->AddComponent<AudioSource>();
  auto* other = engine.CreateObject("Music")->AddComponent<AudioSource>();
  engine.CreateObject("Ignore")->AddComponent<IgnoreAudioListener>()->ignorelistner = {kept};
  // The step lets the component start before the listener is muted.
  engine.Step(1);
  engine.audioListenerVolume = 0;
  EXPECT_EQ(kept->EffectiveVolume(), 1.0f);
  EXPECT_EQ(other->EffectiveVolume(), 0.0f);
}
