#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each one for a set time from its seeds:
# tests/fuzz/corpus/<kind>, the shipped data and the reproducers of past crashes. A crash, a
# broken promise (validate and load disagree, a lost setting, an answer that is not JSON) or an
# input slower than ISH_FUZZ_TIMEOUT seconds (default 10: under the sanitizers a shipped scene's
# navigation bake alone takes over a second) fails the run; the input is kept in
# build-fuzz/findings/ to become a seed once fixed.
#   scripts/fuzz.sh [SECONDS_EACH [TARGET...]]   (default 600 s; targets: scene template prefs console
#                                                 models meshes animator)
# ISH_FUZZ_DIR picks another build folder, ISH_JOBS the number of parallel build jobs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ISH_FUZZ_DIR:-$root/build-fuzz}"
jobs="${ISH_JOBS:-$(nproc)}"
seconds="${1:-600}"
shift || true
kinds=("$@")
[[ ${#kinds[@]} -gt 0 ]] || kinds=(scene template prefs console models meshes animator)

CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DISH_FUZZ=ON -DISH_SANITIZE=ON -DISH_TESTS=ON \
  -DISH_BENCH=OFF -DISH_WINDOW=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$jobs" --target fuzz_targets

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"  # leaks: the test suite's job
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
mkdir -p "$build/findings"
for kind in "${kinds[@]}"; do
  seeds=("$root/tests/fuzz/corpus/$kind")
  case "$kind" in
    scene) seeds+=("$root/data/scenes") ;;
    template) seeds+=("$root/data/templates") ;;
    models | meshes) seeds+=("$build/fuzz/seeds/$kind") ;;  # links to the shipped file, made by cmake
    animator) seeds+=("$root/data/animators") ;;
  esac
  work="$build/corpus/$kind"  # what the fuzzer learns, kept between runs
  mkdir -p "$work"
  echo "== fuzz target $kind for ${seconds}s"
  ISH_FUZZ_TARGET="$kind" "$build/fuzz/fuzz_targets" -max_total_time="$seconds" -timeout="${ISH_FUZZ_TIMEOUT:-10}" -rss_limit_mb=4096 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$kind-" "$work" "${seeds[@]}"
done
