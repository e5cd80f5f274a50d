#pragma once
#include <filesystem>

#include "app/host/Host.h"

namespace ish::test {

// A host over the given data folder, with its settings kept in memory.
inline HostOptions Assets(const std::filesystem::path& root) {
  HostOptions o;
  o.assets = root;
  return o;
}

}  // namespace ish::test
