#pragma once
// A small gameplay scene for the results screen and the clocks: a game manager holding the
// level record (kept inactive so only what a test calls runs), the results screen with its
// panels, the wallet, the sound handler and a scene loader that knows "GamePlay" and "MainMenu".
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/SoundHandler.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/PlayerWallet.h"
#include "game/gameplay/StoredProgress.h"
#include "game/gameplay/UIManager.h"
#include "platform/analytics/Analytics.h"

namespace ish::test {

class ResultsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = &engine.AddModule<Prefs>(std::filesystem::path{});
    analytics = &engine.AddModule<Analytics>(std::filesystem::path{});
    engine.SetSceneLoader([](const std::string& name, Scene&) -> std::string {
      return name == "GamePlay" || name == "MainMenu" ? "" : "no scene named " + name;
    });
  }

  // Builds the scene; stored keys a test needs are set before.
  void Build(int pointsToWin = 1500, int levelNo = 3) {
    engine.CreateObject("Wallet")->AddComponent<PlayerWallet>();
    GameObject* sound = engine.CreateObject("SoundHandler");
    voice = sound->AddComponent<AudioSource>();
    voice->playOnAwake = false;
    auto* sh = sound->AddComponent<SoundHandler>();
    sh->audioSource = voice;
    sh->sounds = {AudioClip{"Cheer1", 1}, AudioClip{"Cheer2", 1}};

    GameObject* gmObj = engine.CreateObject("GameManager");
    gmObj->SetActive(false);
    gm = gmObj->AddComponent<GameManager>();
    GameManager::instance = gm;
    stats = engine.CreateObject("Level", gmObj)->AddComponent<LevelStats>();
    stats->pointsToWin = pointsToWin;
    gm->levelStats = stats;
    gm->levelNo = levelNo;
    player = engine.CreateObject("Robot");
    gm->activePlayer = player;
    gm->levelcompletesound = Hidden("LevelComplete");
    gm->levelfailedsound = Hidden("LevelFailed");
    gm->Calling = Hidden("Calling");

    GameObject* uiObj = engine.CreateObject("UIManager");
    ui = uiObj->AddComponent<UIManager>();
    ui->PauseDialouge = Hidden("Pause");
    ui->LoadingDialouge = Hidden("Loading");
    ui->WinDialouge = Hidden("Win");
    ui->LoseDialouge = Hidden("Lose");
    ui->Next = engine.CreateObject("NextButton");
    ui->victoryImg = Hidden("Banner");
    ui->levelcompletehurdle = Hidden("Barrier");
    ui->TaskCompleted = Hidden("TaskComplete");
    ui->hidecanvas = {engine.CreateObject("Hud"), engine.CreateObject("Controls")};
    ui->levelcompleteDestroyObjects = {engine.CreateObject("Enemies"), engine.CreateObject("Traffic")};
    ui->gainedPTS = MakeText("Gained");
    ui->freemodePTS = MakeText("FreeGained");
    ui->totalPTS = MakeText("Total");
    ui->totalcoins = MakeText("Coins");
    popUp = MakeText("ScorePopUp");
    popUp->gameObject()->SetActive(false);
    ui->scorePopUp = popUp;
    engine.Step(1);  // first frame: the results screen reads "mode"
  }

  GameObject* Hidden(const std::string& name) {
    GameObject* g = engine.CreateObject(name);
    g->SetActive(false);
    return g;
  }
  Text* MakeText(const std::string& name) { return engine.CreateObject(name)->AddComponent<Text>(); }
  bool Shown(const Ref<GameObject>& g) const { return g && g->activeSelf(); }
  bool HudShown() const {
    return std::all_of(ui->hidecanvas.begin(), ui->hidecanvas.end(), [](auto& g) { return g->activeSelf(); });
  }
  bool HudHidden() const {
    return std::none_of(ui->hidecanvas.begin(), ui->hidecanvas.end(), [](auto& g) { return g->activeSelf(); });
  }
  int LogCount(const std::string& part) {
    auto lines = engine.log().Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const LogLine& l) { return l.text.find(part) != std::string::npos; }));
  }
  // The ad manager is not in this scene, so every interstitial request is a logged miss.
  int InterstitialRequests() { return LogCount("no MediatedAds_Multiple"); }
  int Pref(const char* key) const { return prefs->GetInt(key); }

  Engine engine{EngineConfig{.echoLog = false}};
  Prefs* prefs = nullptr;
  Analytics* analytics = nullptr;
  GameManager* gm = nullptr;
  LevelStats* stats = nullptr;
  UIManager* ui = nullptr;
  GameObject* player = nullptr;
  AudioSource* voice = nullptr;
  Text* popUp = nullptr;
};

}  // namespace ish::test
