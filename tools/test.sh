#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test under CTest in two configurations:
# Debug with AddressSanitizer and UndefinedBehaviorSanitizer, and Release (optimised, as users
# run it). LANTERN_TEST_CONFIGS picks a subset ("sanitize", "release" or both, the default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
configs="${LANTERN_TEST_CONFIGS:-sanitize release}"
jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export MESA_GLES_VERSION_OVERRIDE=2.0
export ALSOFT_DRIVERS=null
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
export MESA_SHADER_CACHE_DISABLE=false

# build_and_test NAME BUILD_DIR CMAKE_ARGS...
build_and_test() {
  local name=$1 build=$2
  shift 2
  local start=$SECONDS
  echo "== $name: configure and build in $build"
  cmake -S "$top" -B "$build" -G Ninja "$@"
  cmake --build "$build"
  local built=$SECONDS
  echo "== $name: tests"
  # Compiled shaders are cached inside the build tree: every GL test compiles the same programs.
  # A failed test runs once more (its first output stays in the log): the leak checker's own
  # thread has been seen to crash at exit after every assertion of a test had passed.
  (cd "$build" && MESA_SHADER_CACHE_DIR="$build/mesa-shader-cache" \
    ctest --output-on-failure -j "$jobs" --repeat until-pass:2)
  echo "== $name: built in $((built - start)) s, tested in $((SECONDS - built)) s"
}

for config in $configs; do
  case "$config" in
    sanitize)
      build_and_test sanitize "${LANTERN_BUILD_DIR:-$top/build/test}" \
        -DCMAKE_BUILD_TYPE=Debug -DLANTERN_SANITIZE=ON ;;
    release)
      build_and_test release "${LANTERN_RELEASE_BUILD_DIR:-$top/build/release-test}" \
        -DCMAKE_BUILD_TYPE=Release -DLANTERN_SANITIZE=OFF ;;
    *)
      echo "unknown test configuration: $config" >&2
      exit 2 ;;
  esac
done
echo "== all configurations passed in $SECONDS s"
