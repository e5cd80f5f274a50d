#pragma once
// What a run ended in, compact enough to compare two runs bit for bit: the stored settings,
// the analytics events, and the pose of every object of every live scene.
#include <nlohmann/json.hpp>

#include <string>

namespace ish {

class Host;

struct GameState {
  std::string digest;       ///< one hash over everything below
  std::string posesDigest;  ///< the poses alone (exact float bits)
  size_t objects = 0;
  nlohmann::json prefs;     ///< key -> value
  size_t events = 0;
  uint64_t frame = 0;        ///< the frame it was taken at (not part of the digest)

  nlohmann::json ToJson() const;
};

// `eventsFrom`: analytics events before this index belong to an earlier part of the session.
GameState CaptureState(Host& host, size_t eventsFrom = 0);

}  // namespace ish
