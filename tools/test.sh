#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test under CTest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
build="${LANTERN_BUILD_DIR:-$top/build/test}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANTERN_SANITIZE=ON
cmake --build "$build"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export MESA_GLES_VERSION_OVERRIDE=2.0
export ALSOFT_DRIVERS=null
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
# Compiled shaders are cached inside the build tree: every GL test compiles the same programs.
export MESA_SHADER_CACHE_DISABLE=false
export MESA_SHADER_CACHE_DIR="$build/mesa-shader-cache"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
