#!/usr/bin/env bash
# Sets up the machine, builds everything with warnings as errors and runs every test.
# Works from any directory. ISH_BUILD_DIR picks another build folder (default: build/),
# ISH_JOBS the number of parallel jobs (default: every core), ISH_TSAN=0 skips the
# ThreadSanitizer run of the advertising tests (their networks deliver on threads of their own),
# ISH_ASAN=1 adds the AddressSanitizer + UndefinedBehaviorSanitizer run of every test and a short
# run of each fuzz target (scripts/sanitize-tests.sh; a build of its own, best as a CI job of
# its own).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ISH_BUILD_DIR:-$root/build}"
jobs="${ISH_JOBS:-$(nproc)}"  # all cores unless told otherwise

"$root/scripts/setup.sh"
# Line tables only (-g1): failures and sanitizer reports still name files and lines, and the
# test programs link far quicker and smaller than with full debug information.
cmake -S "$root" -B "$build" -G Ninja -DISH_WERROR=ON -DISH_TESTS=ON -DISH_BENCH=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build "$build" --parallel "$jobs"
if [[ "${ISH_TSAN:-1}" != "0" ]]; then
  ISH_JOBS="$jobs" "$root/scripts/tsan-tests.sh"
fi
if [[ "${ISH_ASAN:-0}" != "0" ]]; then
  ISH_JOBS="$jobs" "$root/scripts/sanitize-tests.sh"
fi
# Last, so the run closes on the full test summary.
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
