/*
 * Builds in code the scene that gameplay tests run against and starts it in a chosen mode and
 * level. The constructor only sets up the engine and loads an empty scene; Build then creates the
 * objects and fills the game manager's slots, and Begin wakes the manager and runs a frame.
 * StartIn writes the stored keys and then calls both in that order, which matters because the
 * manager must find its slots and keys ready when it wakes. Afterwards Spawned and PointOf read
 * back which enemies the running game created and where they stand.
 */
#pragma once
// A small gameplay scene built in code: a game manager with every slot it switches, 20 levels,
// three open-world tasks, start points, six spawn points and three enemy kinds.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStatistics.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/PlayerWallet.h"
#include "game/gameplay/StoredProgress.h"
#include "game/gameplay/QuestTimer.h"
#include "game/gameplay/TimerUI.h"
#include "game/gameplay/UIManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/character/ThirdPersonFollowCamera.h"
#include "platform/minimap/Minimap.h"

namespace ish::test {

struct GameplayWorld {
  Engine engine{EngineConfig{.echoLog = false}};
  // The module references are bound by member initialisers, which run in declaration order, so
  // engine has to stay declared above them.
  Prefs& prefs = engine.AddModule<Prefs>(std::filesystem::path{});
  Analytics& analytics = engine.AddModule<Analytics>(std::filesystem::path{});
  GameObject* gmObj = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  TimerUI* timerUI = nullptr;
  QuestTimer* questTimer = nullptr;
  Minimap* minimap = nullptr;
  std::vector<GameObject*> spawnPointObjs;
  std::vector<GameObject*> kinds;  // enemy templates EnemyA, EnemyB, EnemyC

  GameplayWorld() {
    // The loader adds no objects, whatever name it is asked for, so a scene load brings in nothing
    // of its own.
    engine.SetSceneLoader([](const std::string&, Scene&) { return std::string{}; });
    engine.LoadSceneNow("GamePlay");
  }

  // The active flag is applied before the caller adds components, so a component put on an
  // inactive object does not wake until that object is switched on.
  GameObject* Obj(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* g = engine.CreateObject(name, parent);
    g->SetActive(active);
    return g;
  }
  Text* TextObj(const std::string& name) { return Obj(name)->AddComponent<Text>(); }

  // Builds everything; the game manager wakes in Begin(), after the test set the stored keys.
  void Build() {
    GameObject* hud = Obj("HUD");
    ui = hud->AddComponent<UIManager>();
    timerUI = Obj("Timer", hud)->AddComponent<TimerUI>();
    questTimer = Obj("QuestTime", hud, false)->AddComponent<QuestTimer>();  // shown in the open world
    Obj("Wallet")->AddComponent<PlayerWallet>();

    // The manager stays inactive while its slots are filled below; created active, it would wake
    // with them empty.
    gmObj = Obj("GameManager", nullptr, false);
    gm = gmObj->AddComponent<GameManager>();
    GameManager& g = *gm;
    g.Levels = Obj("Levels");
    for (int i = 0; i < 20; ++i) {
      GameObject* lv = Obj("Level" + std::to_string(i), g.Levels.get(), false);
      auto* s = lv->AddComponent<LevelStats>();
      // Time and target differ per level, so a test can tell which one is running: level 0 has 60
      // s and 1000 points, level 4 has 100 s and 5000.
      s->time = 60.0f + 10.0f * i;
      s->pointsToWin = 1000 * (i + 1);
      // Even levels ask for their objective box and odd ones do not, so a test picks the parity it
      // needs.
      s->showtext = i % 2 == 0;
      s->message = "Objective " + std::to_string(i);
      s->freemode = "Destroy as many as you can";
    }
    g.OpenWorldLevels = Obj("OpenWorldLevels", nullptr, false);
    for (int i = 0; i < 3; ++i) {
      GameObject* task = Obj("Task" + std::to_string(i), g.OpenWorldLevels.get(), false);
      auto* s = task->AddComponent<LevelStats>();
      s->openworld = true;
      s->time = 300;
      s->message = "Task text " + std::to_string(i);
      auto* st = task->AddComponent<LevelStatistics>();
      // Checkpoint names repeat in every task, so reach them through this list and not by name.
      for (int c = 0; c < 3; ++c) st->Checkpoints.emplace_back(Obj("Checkpoint" + std::to_string(c), task, false));
      st->NumberOfCheckpoints = 3;
      // Kills needed per stage, one entry for each checkpoint; 2 + 1 + 1 gives the total of 4 set
      // below.
      st->NumberOfEnemies = {2, 1, 1};
      st->NumberOfenemies = 4;
    }
    g.playerPosition = Obj("PlayerPositions");
    // Start points sit at x = 100, 101 and 102, well away from the spawn points, which lie along z
    // at x = 0.
    for (int i = 0; i < 3; ++i) Obj("Start" + std::to_string(i), g.playerPosition.get())->transform().localPosition = {100.0f + i, 0, 0};
    g.spawnPoints = Obj("SpawnPoints");
    for (int i = 0; i < 6; ++i) {
      spawnPointObjs.push_back(Obj("Spawn" + std::to_string(i), g.spawnPoints.get()));
      // Points are 10 units apart, from z = 0 to z = 50, so PointOf's small tolerance can match
      // only one of them.
      spawnPointObjs.back()->transform().localPosition = {0, 0, 10.0f * i};
    }
    // The templates stay inactive, and kinds remembers them so that Spawned can tell them from
    // their copies.
    for (const char* n : {"EnemyA", "EnemyB", "EnemyC"}) kinds.push_back(Obj(n, nullptr, false));
    for (GameObject* k : kinds) g.enemies.emplace_back(k);
    g.enemyCounter = 3;
    g.alwaysActiveEnemies = 4;

    // Creates one player form. A camera or canvas is made only if the caller passes a slot for it
    // and that slot is still empty; a null pointer means the form gets none here.
    auto form = [&](const std::string& n, Ref<GameObject>& o, Ref<GameObject>* cam, Ref<GameObject>* canvas) {
      o = Obj(n, nullptr, false);
      if (cam && !*cam) *cam = Obj(n + "Camera", nullptr, false);
      if (canvas && !*canvas) *canvas = Obj(n + "Canvas", nullptr, false);
    };
    form("Robot", g.robotPlayer, &g.mainCamera, &g.player_Canvas);
    // Has to follow the Robot call, which is what fills mainCamera.
    g.mainCamera->AddComponent<ThirdPersonFollowCamera>()->SetEnabled(false);
    form("Car", g.carPlayer, &g.vehicle_Camera, &g.vehicle_Canvas);
    form("Truck", g.truckPlayer, nullptr, nullptr);
    form("Ufo", g.ufoplayer, &g.ufoCamera, &g.ufoCanvas);
    form("Elephant", g.ElephantPlayer, &g.elephant_Camera, &g.elephant_canvas);
    form("Bike", g.bikeplayer, &g.bikeCamera, &g.bikeCanvas);
    for (int i = 0; i < 3; ++i) g.trainplayer.emplace_back(Obj("Train" + std::to_string(i), nullptr, false));
    g.RobotToOthers = Obj("RobotToOthers", nullptr, false);
    g.generalUI = Obj("GeneralUI", nullptr, false);
    g.bars = Obj("Bars", nullptr, false);
    minimap = Obj("Minimap")->AddComponent<Minimap>();
    g.minimap = minimap;
    for (int i = 0; i < 3; ++i) g.transformationBtn.emplace_back(Obj("TransformBtn" + std::to_string(i)));

    g.healthbar = Obj("HealthBar")->AddComponent<Image>();
    g.healthEffect = Obj("HealthEffect", nullptr, false);
    g.levelnotext = TextObj("LevelNo");
    g.levelbar = Obj("LevelBar");
    g.freemodebar = Obj("FreeModeBar", nullptr, false);
    g.openworldbar = Obj("OpenWorldBar");
    g.timer = timerUI->gameObject();
    g.QuestTime = questTimer->gameObject();
    g.Calling = Obj("Calling", nullptr, false);
    g.bosscoming = Obj("BossComing", nullptr, false);
    g.enemydestroyer = TextObj("Kills");
    g.totalenemy = TextObj("KillTarget");
    g.Levelinfopanel = Obj("InfoPanel", nullptr, false);
    g.Levelinfopaneltext = TextObj("InfoText");
    // The sound source shares the info text's object and does not play by itself on waking.
    auto* typing = g.Levelinfopaneltext->gameObject()->AddComponent<AudioSource>();
    typing->playOnAwake = false;
    typing->clip = AudioClip{"Typing", 1.0f};
    g.openworldinfopanel = Obj("TaskPanel", nullptr, false);
    g.openworldpaneltext = TextObj("TaskText");
    g.messageprompt = Obj("Prompt", nullptr, false);
    g.messagetext = TextObj("PromptText");
    g.cutscenedialogue = Obj("Subtitle", nullptr, false);
    g.cutscenetext = TextObj("SubtitleText");
    g.Pickupvehicles = Obj("PickupVehicles");
  }

  // Needs Build first, since gmObj is null until then. Activation wakes the manager, and the frame
  // then runs its first update.
  void Begin() {
    gmObj->SetActive(true);  // when created
    engine.Frame();          // first frame
  }

  // Sets the stored mode and level, builds and runs the first frame.
  void StartIn(int mode, int level, int advancedTier = 0) {
    prefs.SetInt("mode", mode);
    prefs.SetInt("advanced", advancedTier);
    // Each mode reads its own level key, so the same level goes into all four and holds whichever
    // mode was chosen.
    for (const char* k : {"CurrentLevel", "CurrentLevel_tankMode", "CurrentLevel_Advanced", "CurrentLevel_OpenWorld"})
      prefs.SetInt(k, level);
    Build();
    Begin();
  }

  // Finds copies by the template names and leaves out the templates themselves. The result is
  // grouped by kind, EnemyA first, and is not in spawn order. Call it after Build, because it
  // indexes kinds.
  std::vector<GameObject*> Spawned() const {
    std::vector<GameObject*> out;
    for (const char* n : {"EnemyA", "EnemyB", "EnemyC"})
      for (GameObject* g : engine.FindAllNamed(n))
        if (g != kinds[0] && g != kinds[1] && g != kinds[2]) out.push_back(g);
    return out;
  }
  // Index of the spawn point an object stands on, or -1.
  int PointOf(GameObject* e) const {
    // Positions count as equal within 0.001 units, so an enemy that has already walked off its
    // point gives -1.
    for (size_t i = 0; i < spawnPointObjs.size(); ++i)
      if (Distance(e->transform().position(), spawnPointObjs[i]->transform().position()) < 1e-3f) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace ish::test
