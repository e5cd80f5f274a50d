#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it. Until the window exists this is the
# headless demo: `ironshift run`, which prints what happened. Extra arguments go to `run`
# (for example `--seconds 60`). Works from any directory; ISH_BUILD_DIR picks the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ISH_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --parallel "$(nproc)" --target ironshift
exec "$build/bin/ironshift" run "$@"
