#pragma once
// What the console's commands work on: the running game, and the lookups they share.
#include <filesystem>
#include <optional>
#include <string>

#include "app/bot/RunRecord.h"
#include "app/console/Command.h"
#include "app/host/Host.h"

namespace ish::console {

class Session {
 public:
  explicit Session(Host& host) : host_(host) {}

  Host& host() { return host_; }
  Engine& engine() { return host_.engine(); }
  bool quitting() const { return quitting_; }
  void RequestQuit() { quitting_ = true; }

  // The object at a console path ("/Canvas/HUD/Pause", "[k]" among same-named siblings).
  GameObject* Object(const std::string& path, std::string& err);
  // The component of that registered type (or a subtype) on the object.
  Component* ComponentOn(GameObject& obj, const std::string& type, std::string& err);
  // frame, time, realtime, timescale.
  Json TimeState();

  // A recording under way (`record FILE`): the input changes of the commands, by frame.
  struct Recording {
    std::filesystem::path file;
    RunRecord record;
    uint64_t frame0 = 0;
    size_t events0 = 0;  ///< analytics events sent before it began
  };
  std::optional<Recording>& recording() { return recording_; }
  // Keeps an input change the session just made, when a recording is under way.
  void Note(InputOp op);

 private:
  Host& host_;
  bool quitting_ = false;
  std::optional<Recording> recording_;
};

// Resolves references written in console commands: "/path" through every loaded scene,
// "./Child" below a base object, "@Template" from the data folder. Objects read as their path.
class ConsoleRefs : public RefContext {
 public:
  ConsoleRefs(Host& host, GameObject* base) : host_(host), base_(base) {}
  GameObject* ResolveObject(const std::string& ref, std::string& err) override;

 private:
  Host& host_;
  GameObject* base_;
};

// Numbers as the console reads them: the whole token, nothing after it.
std::optional<long long> ParseInt(const std::string& s);
std::optional<double> ParseNumber(const std::string& s);  // finite only

}  // namespace ish::console
