// Under libFuzzer: the target that ISH_FUZZ_TARGET names.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/FuzzRoot.h"

namespace {
ish::fuzz::Target gTarget = nullptr;
}  // namespace

// libFuzzer calls this once before the first input. An unset or unknown name ends the run here
// with status 2, so gTarget is not null when inputs arrive.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("ISH_FUZZ_TARGET");
  gTarget = name ? ish::fuzz::FindTarget(name) : nullptr;
  if (!gTarget) {
    std::fprintf(stderr, "set ISH_FUZZ_TARGET to one of: %s\n", ish::fuzz::TargetNames().c_str());
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return gTarget(data, size); }
