#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it: in a window (`ironshift play`) when a
# display is there ($DISPLAY or $WAYLAND_DISPLAY), else the headless demo (`ironshift run`),
# which prints what happened. Extra arguments go to that command (for example `--seconds 60`
# for run, `--width 1920 --height 1080` for play). Works from any directory; ISH_BUILD_DIR
# picks the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ISH_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DISH_WINDOW=ON
cmake --build "$build" --parallel "$(nproc)" --target ironshift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/bin/ironshift" play "$@"
fi
# No display: the bot plays the first classic levels headless through the real menus and says how it went.
[ $# -gt 0 ] || set -- --bot --mode classic --levels 1-3
exec "$build/bin/ironshift" run "$@"
