#!/usr/bin/env bash
# Builds the advertising tests with ThreadSanitizer in their own folder (build-tsan/) and runs
# them; the networks' stand-ins deliver on threads of their own, the game on the main thread.
# ISH_TSAN_DIR picks another build folder, ISH_JOBS the number of parallel jobs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ISH_TSAN_DIR:-$root/build-tsan}"
jobs="${ISH_JOBS:-$(nproc)}"
targets=(test_platform_ads test_game_ads)

cmake -S "$root" -B "$build" -G Ninja -DISH_TSAN=ON -DISH_TESTS=ON -DISH_BENCH=OFF -DISH_WINDOW=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
for t in "${targets[@]}"; do
  exe="$(find "$build/tests" -type f -name "$t" -perm -u+x | head -n 1)"
  if [[ -z "$exe" ]]; then
    echo "tsan-tests: $t was not built" >&2
    exit 1
  fi
  echo "== $t"
  "$exe"
done
