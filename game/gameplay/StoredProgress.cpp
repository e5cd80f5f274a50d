/*
 * Maps a game mode to the settings keys that hold its level progress, in the field order of
 * ModeKeys.
 */
#include "game/gameplay/StoredProgress.h"

namespace ish {

ModeKeys KeysForMode(int mode) {
  using namespace keys;
  switch (mode) {
    case kModeClassic: return {kCurrentLevel, kCurrentLevel, kCurrentLevel, kUnlockedLevels, kCurrentLevel};
    case kModeTank:
      return {kCurrentLevelTank, kCurrentLevelTank, kCurrentLevelTank, kUnlockedLevelsTank, kCurrentLevelTank};
    case kModeOpenWorld:
      // Playing and advancing use the open-world key, while level choice and unlocking use the air
      // keys.
      return {kCurrentLevelOpenWorld, kCurrentLevelAir, kCurrentLevelAir, kUnlockedLevelsAir, kCurrentLevelOpenWorld};
    case kModeAdvanced:
      return {kCurrentLevelAdvanced, kCurrentLevelAdvanced, kCurrentLevelAdvanced, kUnlockedLevelsAdvanced,
              kCurrentLevelAdvanced};
    // Free mode lands here too, so callers must test each key for null.
    default: return {nullptr, nullptr, nullptr, nullptr, nullptr};
  }
}

}  // namespace ish
