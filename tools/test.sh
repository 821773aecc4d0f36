#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test under CTest in two configurations:
# Debug with AddressSanitizer and UndefinedBehaviorSanitizer on PUC Lua 5.1, and Release
# (optimised, on LuaJIT 2.1, as users run it). LANTERN_TEST_CONFIGS picks a subset
# ("sanitize", "release" or both, the default).
# LANTERN_SANITIZE_BUILD_DIR and LANTERN_RELEASE_TEST_BUILD_DIR name their build trees
# (build/test and build/release-test by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
configs="${LANTERN_TEST_CONFIGS:-sanitize release}"
jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export MESA_GLES_VERSION_OVERRIDE=2.0
export ALSOFT_DRIVERS=null
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
export MESA_SHADER_CACHE_DISABLE=false

# list_failures: the lines of tools/ctest_failures.py as a list for the log.
list_failures() {
  sed -e "s/^tracer \(.*\)/   \1 (the leak checker's tracer crashed at its exit)/" -e 's/^other /   /'
}

# run_tests NAME BUILD_DIR: every test once; a GoogleTest binary is one test (or a few shards),
# and its cases are named from its own report. A test whose failure is the leak checker's own
# tracer crashing at exit (after every case of it had passed) runs once more and is listed, so
# that the flaky exit can be traced; a crash on the second run, or any other failure, fails the run.
run_tests() {
  local name=$1 build=$2 status=0
  local report="$build/Testing/first-run.xml" cases="$build/tests/gtest-reports"
  rm -f "$report"
  # Compiled shaders are cached inside the build tree: every GL test compiles the same programs.
  # A failed test's output past 1 MiB loses its middle, not the end where the failure is named;
  # a GoogleTest run keeps its whole output in tests/gtest-reports/kept/ (tools/run_gtest.py).
  (cd "$build" && MESA_SHADER_CACHE_DIR="$build/mesa-shader-cache" \
    ctest --output-on-failure -j "$jobs" --output-junit "$report" --test-output-size-failed 1048576 --test-output-truncation middle) || status=$?
  [ "$status" -eq 0 ] && return 0
  local failures
  failures=$(python3 "$top/tools/ctest_failures.py" "$report" "$cases") || return 1
  if [ -z "$failures" ] || grep -qv '^tracer ' <<<"$failures"; then
    echo "== $name: tests failed on their first run:" >&2
    list_failures <<<"$failures" >&2
    return 1
  fi
  local names
  names=$(sed 's/^tracer //' <<<"$failures")
  echo "== $name: the leak checker's tracer crashed at the exit of these tests; running them again:"
  sed 's/^/   /' <<<"$names"
  local pattern
  pattern=$(python3 -c 'import re, sys; print("^(" + "|".join(re.escape(l) for l in sys.stdin.read().splitlines()) + ")$")' <<<"$names")
  local again="$build/Testing/second-run.xml"
  rm -f "$again"
  status=0
  (cd "$build" && MESA_SHADER_CACHE_DIR="$build/mesa-shader-cache" \
    ctest --output-on-failure -j "$jobs" -R "$pattern" --output-junit "$again" --test-output-size-failed 1048576 --test-output-truncation middle) || status=$?
  [ "$status" -eq 0 ] && return 0
  failures=$(python3 "$top/tools/ctest_failures.py" "$again" "$cases") || return 1
  if [ -z "$failures" ] || grep -qv '^tracer ' <<<"$failures"; then
    echo "== $name: tests failed on their second run:" >&2
    list_failures <<<"$failures" >&2
    return 1
  fi
  echo "== $name: the leak checker's tracer crashed again in:" >&2
  sed 's/^tracer /   /' <<<"$failures" >&2
  return 1
}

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
  run_tests "$name" "$build"
  echo "== $name: built in $((built - start)) s, tested in $((SECONDS - built)) s"
}

for config in $configs; do
  case "$config" in
    sanitize)
      build_and_test sanitize "${LANTERN_SANITIZE_BUILD_DIR:-$top/build/test}" \
        -DCMAKE_BUILD_TYPE=Debug -DLANTERN_SANITIZE=ON -DLANTERN_BENCH=OFF -DLANTERN_LUA=puc ;;
    release)
      build_and_test release "${LANTERN_RELEASE_TEST_BUILD_DIR:-$top/build/release-test}" \
        -DCMAKE_BUILD_TYPE=Release -DLANTERN_SANITIZE=OFF -DLANTERN_BENCH=ON -DLANTERN_LUA=luajit ;;
    *)
      echo "unknown test configuration: $config" >&2
      exit 2 ;;
  esac
done
echo "== all configurations passed in $SECONDS s"
