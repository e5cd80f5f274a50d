#pragma once
// `ironshift map`: a top-down picture of the gameplay scene (walkable ground, buildings, spawn
// points) with a bot run's paths, kills and deaths drawn over it.
#include <filesystem>
#include <string>

namespace ish {

class Host;
struct RunSummary;

struct MapOptions {
  int size = 1024;       ///< pixels along the longer side
  int level = -1;        ///< index into the run's levels; -1 draws them all
};

// Empty on success; else what stopped the picture (file, scene, write).
std::string DrawRunMap(Host& host, const RunSummary& run, const std::filesystem::path& out, const MapOptions& o);

}  // namespace ish
