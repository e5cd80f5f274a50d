#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer (leak
# checking on) in build-asan/ and runs it, then runs each fuzz target briefly from its seeds.
# With clang (the default when present) the fuzz targets are libFuzzer programs; with another
# compiler (ISH_SANITIZE_CXX=g++) they only run over their seeds as part of the tests.
# Cost, 4 jobs on a shared 15-core machine: a clean clang build about 15 min, the ~570 tests
# about 1 min (g++: build 18 min with 3 jobs, tests 1.5 min); a rebuild after a change is ccached.
# A report stops its test (halt_on_error) and prints the stack; GCC's vptr check is off in test
# programs only (see cmake/IronshiftModules.cmake).
#   ISH_ASAN_DIR   build folder (default build-asan/)
#   ISH_JOBS       parallel jobs
#   ISH_FUZZ_SECONDS  seconds per fuzz target after the tests (default 20; 0 skips)
#   ISH_SANITIZE_FLAGS  optimisation and debug flags (default "-O1 -g1 -DNDEBUG": line tables
#                       are enough for the reports and keep the folder small)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ISH_ASAN_DIR:-$root/build-asan}"
jobs="${ISH_JOBS:-$(nproc)}"
cxx="${ISH_SANITIZE_CXX:-$(command -v clang++ || echo g++)}"
fuzz=OFF
[[ "$("$cxx" --version)" == *clang* ]] && fuzz=ON

CXX="$cxx" cmake -S "$root" -B "$build" -G Ninja -DISH_SANITIZE=ON -DISH_FUZZ="$fuzz" -DISH_TESTS=ON \
  -DISH_BENCH=OFF -DISH_WINDOW=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="${ISH_SANITIZE_FLAGS:--O1 -g1 -DNDEBUG}"
cmake --build "$build" --parallel "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

seconds="${ISH_FUZZ_SECONDS:-20}"
if [[ "$fuzz" == ON && "$seconds" != 0 ]]; then
  ISH_FUZZ_DIR="$build" ISH_JOBS="$jobs" "$root/scripts/fuzz.sh" "$seconds"
fi
