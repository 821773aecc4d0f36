#!/usr/bin/env python3
"""Fog overlay benchmark: frame time of a 200x200 tile map with fog of war, by layer or by render texture.

Runs bench/tilemaps/fog_overlay headless on the player (BUILD/proj.linux/lantern), pinned with
taskset to --cpus, with LP_NUM_THREADS set, and prints the game's own figures: milliseconds a
frame for the bare map (panned, view-sized, zoomed out), for a fog layer with K cells changed a
frame and for a render texture over the view with K brushes drawn into it a frame (one visit
each, or in two batch nodes), the median of the game's rounds.

    cmake --build build/release-test --target lantern
    bench/tilemaps/fog_overlay_bench.py build/release-test [--size 1280x720]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = os.path.join(HERE, "fog_overlay")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build tree, e.g. build/release-test")
    parser.add_argument("--size", default="1280x720", help="view size in points (default 1280x720)")
    parser.add_argument("--frames", type=int, default=150, help="timed frames a case (default 150)")
    parser.add_argument("--rounds", type=int, default=3, help="rounds (default 3)")
    parser.add_argument("--cpus", default="0-2", help="taskset CPU list (default 0-2)")
    parser.add_argument("--threads", default="2", help="LP_NUM_THREADS (default 2)")
    args = parser.parse_args()

    player = os.path.join(args.build, "proj.linux", "lantern")
    if not os.access(player, os.X_OK):
        sys.exit("no %s: build the lantern target first" % player)
    with tempfile.TemporaryDirectory(prefix="lantern-fog-") as scratch:
        env = dict(os.environ, LP_NUM_THREADS=args.threads, MESA_GLES_VERSION_OVERRIDE="2.0",
                   ALSOFT_DRIVERS="null", FOG_FRAMES=str(args.frames), FOG_ROUNDS=str(args.rounds))
        command = ["taskset", "-c", args.cpus, player, "--headless", "--size", args.size, "--frames", "0",
                   "--data-dir", os.path.join(scratch, "data"), "--cache-dir", os.path.join(scratch, "cache"), GAME]
        result = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = result.stdout.decode(errors="replace")
    if result.returncode != 0:
        sys.exit("%s exited with %d:\n%s" % (" ".join(command), result.returncode, out[-2000:]))
    lines = [re.sub(r"^Lantern: \[[0-9.]+\] ", "", line) for line in out.splitlines()]
    start = next(i for i, line in enumerate(lines) if line.startswith("fog overlay"))
    print("%s (LP_NUM_THREADS=%s, cpus %s)" % (lines[start], args.threads, args.cpus))
    for line in lines[start + 1:]:
        if not line.startswith("  "):
            break
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
