#!/usr/bin/env python3
"""Bunnymark benchmark: wall time a frame of whole processes, beside a bare GL program.

Times, round by round and alternating so that load on the machine falls on every case alike,
each case in a process of its own pinned with taskset to --cpus, with LP_NUM_THREADS set:
  engine  the player (BUILD/proj.linux/lantern) running bench/scripting/lua/bunnymark:
          N sprites in one sprite batch node, every position moved from Lua each frame,
          headless at 960x640 with a fixed time step;
  other   --other PLAYER: the same game on another player, e.g. one built on the other Lua
          interpreter (LANTERN_LUA=puc against luajit);
  floor   bench_bunnymark_floor: the same motion and draws with bare GL, each frame ended as
          the headless swap ends it;
  NAME    --command NAME=COMMAND: any command line, "{n}" and "{frames}" replaced.
A case's frame costs (T(F) - T(1)) / (F - 1) of wall time, F = --frames; the median of
--rounds rounds is printed per size in milliseconds, with the ratio of the engine to each other case.

    cmake --build build/release-test --target lantern bench_bunnymark_floor
    bench/scripting/lua/bunnymark_bench.py build/release-test [--other build/puc/proj.linux/lantern]
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = os.path.join(HERE, "bunnymark")


def timed(command, env):
    start = time.perf_counter()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("%s exited with %d:\n%s" % (" ".join(command), result.returncode,
                                              result.stderr.decode(errors="replace")[-2000:]))
    return elapsed


def player(path):
    def command(n, frames):
        return [path, "--headless", "--size", "960x640", "--frames", str(frames), "--fixed-dt", "0.0166667", GAME]
    return command


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build tree, e.g. build/release-test")
    parser.add_argument("--other", help="another player to time on the same game")
    parser.add_argument("--command", action="append", default=[], metavar="NAME=COMMAND",
                        help="another command line to time ({n}: sprites, {frames}: frames)")
    parser.add_argument("--sizes", type=int, nargs="+", default=[10000, 50000], help="sprite counts")
    parser.add_argument("--frames", type=int, default=241, help="frames of a long run (default 241)")
    parser.add_argument("--rounds", type=int, default=3, help="rounds (default 3)")
    parser.add_argument("--cpus", default="0-2", help="taskset CPU list (default 0-2)")
    parser.add_argument("--threads", default="2", help="LP_NUM_THREADS (default 2)")
    args = parser.parse_args()

    cases = [("engine", player(os.path.join(args.build, "proj.linux", "lantern")), {})]
    if args.other:
        cases.append(("other", player(args.other), {}))
    floor = os.path.join(args.build, "bench", "bench_bunnymark_floor")
    cases.append(("floor", lambda n, frames: [floor, str(frames), str(n)], {}))
    for spec in args.command:
        name, _, line = spec.partition("=")
        cases.append((name, lambda n, frames, line=line: shlex.split(line.format(n=n, frames=frames)), {}))
    for name, command, _ in cases[:-len(args.command) or None]:
        if not os.access(command(1, 1)[0], os.X_OK):
            sys.exit("%s: %s is not a program" % (name, command(1, 1)[0]))

    base = dict(os.environ, LP_NUM_THREADS=args.threads, MESA_GLES_VERSION_OVERRIDE="2.0", ALSOFT_DRIVERS="null")
    figures = {}
    for n in args.sizes:
        env = dict(base, BUNNY_N=str(n), BUNNY_FRAMES=str(args.frames))
        for _ in range(args.rounds):
            for name, command, extra in cases:
                pin = ["taskset", "-c", args.cpus]
                one = timed(pin + command(n, 1), dict(env, BUNNY_FRAMES="1", **extra))
                many = timed(pin + command(n, args.frames), dict(env, **extra))
                figures.setdefault((name, n), []).append((many - one) / (args.frames - 1) * 1000.0)
    print("bunnymark: ms a frame, median of %d rounds (LP_NUM_THREADS=%s, cpus %s)" %
          (args.rounds, args.threads, args.cpus))
    for n in args.sizes:
        engine = statistics.median(figures[("engine", n)])
        row = []
        for name, _, _ in cases:
            value = statistics.median(figures[(name, n)])
            row.append("%s %.2f" % (name, value) + ("" if name == "engine" else " (engine %.2fx)" % (engine / value)))
        print("  %d sprites: " % n + ", ".join(row))
    return 0


if __name__ == "__main__":
    sys.exit(main())
