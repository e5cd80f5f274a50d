/*
 * Maps the ad enums to fixed text and reads a completion back from its word. Each switch names all
 * its enumerators and has no default case, so a value outside them, as a cast from int can give,
 * reaches the final return. The results are string literals: callers may keep the pointers and
 * must not free them.
 */
#include "platform/ads/AdTypes.h"

namespace ish::ads {

const char* BannerPositionName(BannerPosition p) {
  switch (p) {
    case BannerPosition::Top: return "Top";
    case BannerPosition::Bottom: return "Bottom";
    case BannerPosition::TopLeft: return "TopLeft";
    case BannerPosition::TopRight: return "TopRight";
    case BannerPosition::BottomLeft: return "BottomLeft";
    case BannerPosition::BottomRight: return "BottomRight";
    case BannerPosition::Center: return "Center";
  }
  return "Unknown";
}

const char* Name(ShowCompletion c) {
  switch (c) {
    case ShowCompletion::Completed: return "COMPLETED";
    case ShowCompletion::Skipped: return "SKIPPED";
    case ShowCompletion::Unknown: return "UNKNOWN";
  }
  // An out-of-range value reads the same as ShowCompletion::Unknown.
  return "UNKNOWN";
}

const char* Name(InitError e) {
  switch (e) {
    case InitError::Internal: return "INTERNAL_ERROR";
    case InitError::InvalidArgument: return "INVALID_ARGUMENT";
    case InitError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
  }
  return "UNKNOWN";
}

const char* Name(LoadError e) {
  switch (e) {
    // The text is not always the enumerator's name in capitals, so it cannot be derived from it:
    // Initialization gives INITIALIZE_FAILED.
    case LoadError::Initialization: return "INITIALIZE_FAILED";
    case LoadError::Internal: return "INTERNAL_ERROR";
    case LoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case LoadError::NoFill: return "NO_FILL";
    case LoadError::Timeout: return "TIMEOUT";
  }
  return "UNKNOWN";
}

const char* Name(ShowError e) {
  switch (e) {
    case ShowError::NotInitialized: return "NOT_INITIALIZED";
    case ShowError::NotReady: return "NOT_READY";
    case ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case ShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case ShowError::NoConnection: return "NO_CONNECTION";
    case ShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case ShowError::Internal: return "INTERNAL_ERROR";
  }
  return "UNKNOWN";
}

// The match is exact and case-sensitive, so the "COMPLETED" that Name returns is not accepted
// here. `out` is written only on a match.
bool ParseCompletion(const std::string& s, ShowCompletion& out) {
  if (s == "completed") out = ShowCompletion::Completed;
  else if (s == "skipped") out = ShowCompletion::Skipped;
  else if (s == "unknown") out = ShowCompletion::Unknown;
  else return false;
  return true;
}

}  // namespace ish::ads
