#!/usr/bin/env python3
"""Atlas memory benchmark: resident memory of whole processes, beside a bare GL program.

Runs, round by round so that load on the machine falls on every case alike, each case in a
process of its own, pinned with taskset to as many CPUs as driver threads plus one, with
LP_NUM_THREADS set:
  floor      bench_buffer_write_floor: 200 vertex buffers of 30 quads, one glBufferSubData
             and one draw each a frame, the frame ended by a flush (the engine's headless end);
  floor-sync the same, each frame end waiting for the previous frame (a swap chain of two);
  armatures  bench_AtlasUploadBench BM_ArmatureAtlases: 200 armatures of 30 bones;
  batches    bench_AtlasUploadBench BM_LuaMovedBatchAtlases: 200 batch nodes of 30 sprites
             moved from Lua.
Prints the median resident MiB after the warm-up and at the end, the median [heap] MiB at the
end, the median CPU microseconds per frame (the engine's scenes: the main thread's; the floor:
the whole process's), the engine's wall microseconds per frame and the ratio of each memory
figure to the floor-sync one. --baseline BENCH runs a second
bench_AtlasUploadBench binary (e.g. one built before a change) in the same rounds.

    ninja -C build/release-test bench_AtlasUploadBench bench_buffer_write_floor
    bench/textures/atlas_memory_bench.py build/release-test [--rounds 3] [--threads 2 4]
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile


def run(command, env):
    result = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        sys.exit("%s exited with %d:\n%s" % (" ".join(command), result.returncode,
                                              result.stderr.decode(errors="replace")))
    return result.stdout.decode()


def engine_case(command, name, env):
    # The engine logs to standard output: the figures go to a file of their own.
    with tempfile.NamedTemporaryFile(suffix=".json") as figures:
        run(command + ["--benchmark_filter=^%s/" % name, "--benchmark_out=" + figures.name,
                       "--benchmark_out_format=json"], env)
        with open(figures.name) as f:
            report = json.load(f)
    for bench in report["benchmarks"]:
        if bench["name"].startswith(name):
            return {"rss_end_mib": bench["rss_end_mib"], "heap_end_mib": bench["heap_end_mib"],
                    "rss_start_mib": bench["rss_start_mib"], "frame_us": bench["frame_us"] * 1e6,
                    "wall_us": bench["real_time"]}
    sys.exit("%s: no result for %s" % (" ".join(command), name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build tree, e.g. build/release-test")
    parser.add_argument("--rounds", type=int, default=3, help="rounds of each case (default 3)")
    parser.add_argument("--threads", type=int, nargs="+", default=[2, 4], help="LP_NUM_THREADS values")
    parser.add_argument("--frames", type=int, default=9000, help="frames of every case (default 9000)")
    parser.add_argument("--baseline", help="another bench_AtlasUploadBench to run beside this one")
    args = parser.parse_args()

    floor = os.path.join(args.build, "bench", "bench_buffer_write_floor")
    bench = os.path.join(args.build, "bench", "bench_AtlasUploadBench")
    for path in (floor, bench) + ((args.baseline,) if args.baseline else ()):
        if not os.access(path, os.X_OK):
            sys.exit("no %s: build bench_AtlasUploadBench and bench_buffer_write_floor first" % path)

    for threads in args.threads:
        env = dict(os.environ)
        env.update({"MESA_GLES_VERSION_OVERRIDE": "2.0", "LP_NUM_THREADS": str(threads),
                    "ALSOFT_DRIVERS": "null", "LANTERN_BENCH_FRAMES": str(args.frames)})
        pin = ["taskset", "-c", "0-%d" % threads]
        cases = [
            ("floor", lambda e: floor_case(pin, floor, args.frames, e, "flush")),
            ("floor-sync", lambda e: floor_case(pin, floor, args.frames, e, "fence")),
        ]
        for binary, mark in [(bench, "")] + ([(args.baseline, " (baseline)")] if args.baseline else []):
            cases += [
                ("armatures" + mark, lambda e, b=binary: engine_case(pin + [b], "BM_ArmatureAtlases", e)),
                ("batches" + mark, lambda e, b=binary: engine_case(pin + [b], "BM_LuaMovedBatchAtlases", e)),
            ]
        results = {name: [] for name, _ in cases}
        for _ in range(args.rounds):
            for name, case in cases:
                results[name].append(case(env))

        def median(name, key):
            return statistics.median(r[key] for r in results[name])

        reference = median("floor-sync", "rss_end_mib")
        reference_heap = median("floor-sync", "heap_end_mib")
        print("LP_NUM_THREADS=%d, pinned to %d CPUs, medians of %d rounds" % (threads, threads + 1, args.rounds))
        print("%-22s %9s %9s %9s %9s %9s %10s %10s" % ("case", "rss start", "rss end", "heap end", "cpu us",
                                                       "wall us", "rss/floor", "heap/floor"))
        for name, _ in cases:
            wall = median(name, "wall_us") if "wall_us" in results[name][0] else float("nan")
            print("%-22s %9.1f %9.1f %9.1f %9.1f %9.1f %10.2f %10.2f" % (
                name, median(name, "rss_start_mib"), median(name, "rss_end_mib"), median(name, "heap_end_mib"),
                median(name, "frame_us"), wall, median(name, "rss_end_mib") / reference,
                median(name, "heap_end_mib") / reference_heap))
        sys.stdout.flush()


def floor_case(pin, floor, frames, env, end):
    env = dict(env)
    env["FLOOR_FRAME_END"] = end
    out = run(pin + [floor, str(frames), "200", "30"], env)
    values = dict(re.findall(r"(\w+_(?:mib|us)) ([0-9.]+)", out))
    return {k: float(v) for k, v in values.items()}


if __name__ == "__main__":
    main()
