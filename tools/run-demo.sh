#!/usr/bin/env bash
# Installs what is missing, builds the player and runs the bundled demo game:
# in a window when a display exists, otherwise headless with a screenshot.
# LANTERN_DEMO_BUILD_DIR names the build tree (build/release by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
build="${LANTERN_DEMO_BUILD_DIR:-$top/build/release}"
# Configured once; later builds reconfigure by themselves when a CMake file changes.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANTERN_LUA=luajit
fi
cmake --build "$build" --target lantern
export MESA_GLES_VERSION_OVERRIDE=2.0
# A window where a display opens; an X server named but not running is no display.
display_opens() {
  [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
  [ -n "${DISPLAY:-}" ] || return 1
  command -v xdpyinfo >/dev/null || return 0
  xdpyinfo >/dev/null 2>&1
}
if display_opens; then
  exec "$build/proj.linux/lantern" "$@" "$top/demo"
else
  # Two seconds of game time at 60 frames per second, so the statistics have refreshed.
  exec "$build/proj.linux/lantern" --headless --frames 120 --fixed-dt 0.0166667 --screenshot "$build/demo.png" "$@" "$top/demo"
fi
