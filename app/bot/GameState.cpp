/*
 * Boils a running game down to hashes and counts, so two runs can be compared by one string.
 * CaptureState first hashes the objects into a pose digest, then feeds that digest, the prefs and
 * the analytics events into a second hash. The order of these steps is part of the result:
 * changing it gives another digest for the same game.
 */
#include "app/bot/GameState.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

#include "app/host/Host.h"
#include "engine/prefs/Prefs.h"
#include "platform/analytics/Analytics.h"

namespace ish {

namespace {
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
  }
  // Hashes the terminating NUL too, so "ab" then "c" differs from "a" then "bc".
  void Str(const std::string& s) { Bytes(s.c_str(), s.size() + 1); }
  void F(float v) {
    uint32_t b = std::bit_cast<uint32_t>(v);
    Bytes(&b, sizeof b);
  }
  std::string Hex() const { return fmt::format("{:016x}", h); }
};
}  // namespace

nlohmann::json GameState::ToJson() const {
  return {{"digest", digest}, {"poses", posesDigest}, {"objects", objects},
          {"prefs", prefs},   {"events", events},     {"frame", frame}};
}

GameState CaptureState(Host& host, size_t eventsFrom) {
  GameState s;
  Engine& e = host.engine();
  Fnv poses, all;
  e.ForEachObject([&](GameObject& g) {
    ++s.objects;
    poses.Str(g.Path());
    poses.Bytes(g.activeSelf() ? "1" : "0", 1);
    const Vec3 p = g.transform().position();
    const Quat q = g.transform().rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) poses.F(v);
  });
  s.posesDigest = poses.Hex();
  all.Str(s.posesDigest);
  for (auto& [k, v] : host.prefs().All()) {
    s.prefs[k] = v;
    all.Str(k);
    all.Bytes(&v, sizeof v);
  }
  const auto& events = host.analytics().Events();
  for (size_t i = eventsFrom; i < events.size(); ++i) {
    all.Str(events[i].status);
    all.Str(events[i].text);
  }
  // An `eventsFrom` past the end gives 0; plain unsigned subtraction would wrap to a huge count.
  s.events = events.size() > eventsFrom ? events.size() - eventsFrom : 0;
  s.frame = e.time().frameCount;
  s.digest = all.Hex();
  return s;
}

}  // namespace ish
