#!/usr/bin/env python3
"""Start-up benchmark: wall time of whole processes, beside a bare EGL start.

Times, round by round so that load on the machine falls on every case alike:
  floor   bench_egl_floor: a surfaceless EGL display, GL ES 2.0 context and pbuffer, one
          clear read back, teardown (the steps of the player's headless surface);
  version lantern --version (the loader and the static constructors alone);
  empty   lantern --headless --frames 1 on a game whose scripts/main.lua is one line;
  demo    lantern --headless --frames 1 demo/.
Prints the minimum and the median of each in milliseconds and their ratios to the floor's.
--baseline PLAYER times a second player binary (e.g. one built before a change) in the same
rounds, its rows marked "(baseline)".

Run it on a Release build that has the benchmarks (LANTERN_BENCH, on by default there):
    cmake --build build/release-test --target lantern bench_egl_floor
    bench/startup/startup_bench.py build/release-test [--runs 20]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run_once(command, env):
    start = time.perf_counter()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = (time.perf_counter() - start) * 1000.0
    if result.returncode != 0:
        sys.exit("%s exited with %d:\n%s" % (" ".join(command), result.returncode,
                                              result.stderr.decode(errors="replace")))
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build tree, e.g. build/release-test")
    parser.add_argument("--runs", type=int, default=20, help="runs of each case (default 20)")
    parser.add_argument("--baseline", help="another player binary to time beside this one")
    args = parser.parse_args()

    floor = os.path.join(args.build, "bench", "bench_egl_floor")
    player = os.path.join(args.build, "proj.linux", "lantern")
    for path in (floor, player) + ((args.baseline,) if args.baseline else ()):
        if not os.access(path, os.X_OK):
            sys.exit("no %s: build the lantern and bench_egl_floor targets first" % path)

    with tempfile.TemporaryDirectory(prefix="lantern-startup-") as scratch:
        game = os.path.join(scratch, "empty")
        os.makedirs(os.path.join(game, "scripts"))
        with open(os.path.join(game, "scripts", "main.lua"), "w") as f:
            f.write("local started = true\n")
        env = dict(os.environ)
        env.update({
            "MESA_GLES_VERSION_OVERRIDE": "2.0",
            "LP_NUM_THREADS": env.get("LP_NUM_THREADS", "2"),
            "ALSOFT_DRIVERS": "null",
            "XDG_DATA_HOME": os.path.join(scratch, "data"),
            "XDG_CACHE_HOME": os.path.join(scratch, "cache"),
        })
        cases = [("floor", [floor])]
        for binary, mark in [(player, "")] + ([(args.baseline, " (baseline)")] if args.baseline else []):
            cases += [
                ("version" + mark, [binary, "--version"]),
                ("empty" + mark, [binary, "--headless", "--frames", "1", game]),
                ("demo" + mark, [binary, "--headless", "--frames", "1", os.path.join(TOP, "demo")]),
            ]
        # One untimed round warms the page cache and the GL driver's shader cache.
        for _, command in cases:
            run_once(command, env)
        times = {name: [] for name, _ in cases}
        for _ in range(args.runs):
            for name, command in cases:
                times[name].append(run_once(command, env))

    floor_min = min(times["floor"])
    floor_median = statistics.median(times["floor"])
    print("start-up, %d runs each, LP_NUM_THREADS=%s" % (args.runs, env["LP_NUM_THREADS"]))
    print("%-18s %9s %9s %11s %11s" % ("case", "min ms", "median ms", "min/floor", "median/floor"))
    for name, _ in cases:
        low = min(times[name])
        median = statistics.median(times[name])
        print("%-18s %9.1f %9.1f %11.2f %11.2f" % (name, low, median, low / floor_min, median / floor_median))


if __name__ == "__main__":
    main()
