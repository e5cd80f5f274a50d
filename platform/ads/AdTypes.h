#pragma once
// Plain values both ad-network stand-ins share with the game: requests, event arguments,
// positions, and a thread-safe event list. Events are raised on a network's own thread.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ish::ads {

// Who raised an event (the network object); only compared, never dereferenced by the game.
using Sender = const void*;

// A plain ad request: the game never fills keywords or extras.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

struct AdEventArgs {};
struct AdFailedEventArgs {
  std::string message;
};
struct AdReward {
  std::string type = "coins";
  double amount = 1;
};

enum class BannerPosition : int { Top = 0, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* BannerPositionName(BannerPosition p);

// The secondary network's completion states and error codes.
enum class ShowCompletion : int { Completed = 0, Skipped, Unknown };
enum class InitError : int { Internal = 0, InvalidArgument, AdBlockerDetected };
enum class LoadError : int { Initialization = 0, Internal, InvalidArgument, NoFill, Timeout };
enum class ShowError : int { NotInitialized = 0, NotReady, VideoPlayerError, InvalidArgument, NoConnection, AlreadyShowing, Internal };
const char* Name(ShowCompletion c);
const char* Name(InitError e);
const char* Name(LoadError e);
const char* Name(ShowError e);
// "completed" / "skipped" / "unknown"; false for anything else.
bool ParseCompletion(const std::string& s, ShowCompletion& out);

// Listeners may be attached from the main thread while the network raises on its own.
template <class Args>
class AdEvent {
 public:
  using Fn = std::function<void(Sender, const Args&)>;
  void operator+=(Fn fn) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(std::move(fn));
  }
  void Raise(Sender sender, const Args& args) const {
    std::vector<Fn> copy;
    {
      std::lock_guard lock(mutex_);
      copy = listeners_;
    }
    for (auto& fn : copy) fn(sender, args);
  }
  size_t ListenerCount() const {
    std::lock_guard lock(mutex_);
    return listeners_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Fn> listeners_;
};

}  // namespace ish::ads
