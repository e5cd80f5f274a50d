#pragma once
// Every key the game keeps in the stored settings, and the game modes stored under "mode".
// All values are integers; an absent key reads 0.
#include <string>

namespace ish::keys {

inline constexpr const char* kMode = "mode";
inline constexpr const char* kAdvanced = "advanced";
inline constexpr const char* kVehicleIndex = "VehicleIndex";
inline constexpr const char* kCurrentLevel = "CurrentLevel";
inline constexpr const char* kCurrentLevelTank = "CurrentLevel_tankMode";
inline constexpr const char* kCurrentLevelAdvanced = "CurrentLevel_Advanced";
inline constexpr const char* kCurrentLevelAir = "CurrentLevel_Air";
inline constexpr const char* kCurrentLevelOpenWorld = "CurrentLevel_OpenWorld";
inline constexpr const char* kUnlockedLevels = "UnlockedLevels";
inline constexpr const char* kUnlockedLevelsTank = "UnlockedLevels_tankMode";
inline constexpr const char* kUnlockedLevelsAir = "UnlockedLevels_Air";
inline constexpr const char* kUnlockedLevelsAdvanced = "UnlockedLevels_Advanced";
inline constexpr const char* kLevelPoints = "LevelPoints";
inline constexpr const char* kRateUs = "rateus";
inline constexpr const char* kAdsAccept = "AdsAccept";
inline constexpr const char* kSfxPlayerActive = "SFXPlayerActive";
inline constexpr const char* kAir = "air";
inline constexpr const char* kSelectedLevel = "SelectedLevel";
inline constexpr const char* kTotalGolds = "totalGolds";
inline constexpr const char* kTotalPlatinum = "totalPlatinum";
inline constexpr const char* kTotalLevel = "totalLevel";
// 1 once the player turned the menu music off in the settings panel (absent: music plays).
inline constexpr const char* kMusicOff = "MusicOff";

// "v1", "v2": robot choice bought with coins. Robot 0 needs no key.
inline std::string RobotUnlockKey(int robotChoice) { return "v" + std::to_string(robotChoice); }

}  // namespace ish::keys

namespace ish {

enum GameMode : int {
  kModeClassic = 0,
  kModeTank = 1,
  kModeOpenWorld = 2,  // also the air family's level choice
  kModeAdvanced = 3,   // tier 0..2 under "advanced"
  kModeFree = 4,
};

// A level family has 20 levels, indexes 0..19.
inline constexpr int kLevelsPerFamily = 20;
inline constexpr int kLastLevelIndex = 19;

struct ModeKeys {
  const char* playLevel;     // level index the gameplay scene reads (null: always the first)
  const char* chooseLevel;   // level index the level choice writes (null: none)
  const char* unlockCurrent; // unlock pair on victory: current ...
  const char* unlockedKey;   // ... against unlocked
  const char* nextLevel;     // key the next-level step adds 1 to
};

// Keys per mode; free mode and unknown modes have none.
ModeKeys KeysForMode(int mode);

}  // namespace ish
