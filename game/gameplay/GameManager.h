#pragma once
// Runs one level of the gameplay scene: reads the stored mode and level, sets the level up,
// places the player, owns health, the info panels, the open-world kill counter, enemy spawning
// and the player forms that transformations switch between.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Text;
class Image;
class Minimap;
class LevelStats;
class LevelStatistics;

class GameManager : public Component {
 public:
  static inline Ref<GameManager> instance;

  // ---- mode and level ----
  int mode = 0;
  int advanced = 0;          ///< advanced tier 0..2 (mode 3 only)
  int levelNo = 0;           ///< 0-based; kept from the scene in free mode
  int robotselection = 0;    ///< robot choice 0..2
  Ref<GameObject> Levels;            ///< child i is level i (modes 0, 1, 3; free mode plays child 0)
  Ref<GameObject> OpenWorldLevels;   ///< child i is open-world task i
  Ref<GameObject> activeLevel;
  Ref<LevelStats> levelStats;
  Ref<LevelStatistics> LevelMg;
  float targetTime = 0;      ///< seconds, copied from the level record
  Ref<GameObject> playerPosition;    ///< start points; destroyed 3 s after the first frame
  Ref<GameObject> Pickupvehicles;

  // ---- health ----
  float playerHealth = 100;  ///< starting health from the scene, then current
  float temphealth = 100;    ///< full scale, copied at set-up
  Ref<Image> healthbar;
  Ref<GameObject> healthEffect;
  bool gameOver = false;
  bool deadOnce = true;

  // ---- player forms ----
  Ref<GameObject> robotPlayer, mainCamera, player_Canvas;
  Ref<GameObject> carPlayer, vehicle_Camera, vehicle_Canvas;
  Ref<GameObject> truckPlayer;
  Ref<GameObject> ElephantPlayer, elephant_Camera, elephant_canvas;
  Ref<GameObject> wolfPlayer, wolf_Camera, wolf_canvas;
  Ref<GameObject> lionPlayer, lion_Camera, lion_canvas;
  Ref<GameObject> bikeplayer, bikeCamera, bikeCanvas;
  Ref<GameObject> onetirebikeplayer, onetirebikeCamera, onetirebikeCanvas;
  Ref<GameObject> horseplayer, horseCamera, horseCanvas;
  Ref<GameObject> ufoplayer, ufoCamera, ufoCanvas;
  Ref<GameObject> Jetplayer, JetCamera, JetCanvas;
  Ref<GameObject> dragonCamera, dragonCanvas;
  std::vector<Ref<GameObject>> trainplayer;  ///< one train per robot choice

  Ref<GameObject> activePlayer;   ///< the form the player controls now
  Ref<GameObject> RobotToOthers;  ///< transforming robot shown during the wait
  bool isTransforming = false;
  bool isDragonFly = false;
  int player_num = 0;
  Ref<Minimap> minimap;
  Ref<GameObject> generalUI;
  std::vector<Ref<GameObject>> transformationBtn;

  // ---- HUD and panels ----
  Ref<GameObject> bars;
  Ref<Text> levelnotext;
  Ref<GameObject> levelbar, freemodebar, openworldbar;
  Ref<GameObject> timer, QuestTime, Calling, bosscoming;
  Ref<Text> enemydestroyer, totalenemy;
  int robotdestroycounter = 0;
  Ref<GameObject> Levelinfopanel;
  Ref<Text> Levelinfopaneltext;  ///< its object carries the typing sound
  Ref<GameObject> openworldinfopanel;
  Ref<Text> openworldpaneltext;
  Ref<GameObject> messageprompt;
  Ref<Text> messagetext;
  Ref<GameObject> cutscenedialogue;
  Ref<Text> cutscenetext;
  Ref<GameObject> levelcompletesound, levelfailedsound;

  // ---- enemy spawning ----
  Ref<GameObject> spawnPoints;       ///< children are the ground spawn points
  int alwaysActiveEnemies = 1;       ///< first wave size; 1 after the first wave
  int enemyCounter = 0;
  int advancedCounter1 = 0, advancedCounter2 = 0, advancedCounter3 = 0;
  int randomEnemy = 0;
  int advancedEnemy = 0, advancedEnemy2 = 0, advancedEnemy3 = 0;
  std::vector<int> randomPoints;
  bool spawnOnce = true;
  bool spOnce = false;
  int spawnCounter = 0;
  int num = 0;                        ///< enemy robots alive
  std::vector<Ref<GameObject>> enemies;
  std::vector<Ref<GameObject>> Advancedmode_enemies_1, Advancedmode_enemies_2, Advancedmode_enemies_3;
  std::vector<Ref<GameObject>> Enemies_OpenWorld;
  std::vector<Ref<GameObject>> FlyingEnemy;
  std::vector<Ref<GameObject>> CarSpawnAi;  ///< aerial spawn points

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void StartLevel();
  void SP_Player();
  void ClearMemory();

  void ReducePlayerHealth(float damage);
  void IncreaseHealth();

  void ActivateObjectiveBox(std::string message);
  Routine Typer(std::string instruction);
  void ActivateOpenWorld(std::string message);
  void Promptmessage(std::string message);
  void Hidepromptmessage();
  void Cutscenemessage(std::string message);
  void HideInfoPanel();
  void StartingGame();
  void EnemyIterator();
  void ShowLevel();
  void ChangeLevel();

  void SpawnEnemy();
  void SpawnEnemyOnce(int spawnValue);
  bool CheckSpawnRand(int randspawn) const;
  void SpawnEnemyCarAi();
  GameObject* GetEnemyWithID(int enemiyID) const;

  void Transformation(int player);
  Routine Conversion(float time);

  static void Bind(TypeBuilder<GameManager>& b);

 private:
  struct FormSwitch;
  bool Resolve(int number, FormSwitch& out) const;
  void SetMinimapTarget(GameObject* target);
  void SetHealthFill();
  void RefreshKillTexts();
  void EnableFollowCamera();
  GameObject* PickLevel(const Ref<GameObject>& container, int index, bool wrap) const;
  const std::vector<Ref<GameObject>>* SpawnArray(int& counter) const;
  void Place(GameObject* tmpl, const Transform& at);

  RoutineId typer_;
  bool converting_ = false;  // a transformation is waiting out its 1.5 s
};

}  // namespace ish
