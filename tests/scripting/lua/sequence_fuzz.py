#!/usr/bin/env python3
"""Runs the stateful sequence fuzzer's driver game once per seed, as a sequence-sweep row.

    sequence_fuzz.py PLAYER FUZZ_DIR WORK_DIR [--seeds LIST] [--minutes M] [--jobs J] [--steps N]

FUZZ_DIR holds the driver (scripts/main.lua); LIST is seeds and ranges ("1-500,9000"), the fixed
set SEEDS below when absent. A run holds as a sweep row does (it ends by itself, no sanitizer
report, its object census back at the start) and must reach its last step ("fuzz done").
Seeds run J at a time (2) until all have run or M minutes (unbounded when absent) have passed.
With the fixed set every seed must run: a deadline that leaves seeds unrun fails the run.
A failing seed is run again to see that it repeats, then shrunk: steps are left out (FUZZ_KEEP)
while the run still fails the same way, and the steps left are printed with what they did (one
seed of each way of failing; the others are listed).
"sequence_fuzz ok (S seeds, N steps, T s)" follows when every seed holds.
"""

import argparse
import concurrent.futures
import os
import re
import sys
import time

from sequence_sweep import Row, run, sanitized

# The seeds CI runs (each 200 steps). A seed that finds a fault goes into FAULTS until it is
# mended, then back among them.
FAULTS = set()
# The seeds of findings mended, kept as rows, first: a deadline that cuts the set cuts the plain
# seeds after them; then the first 48 seeds.
REGRESSIONS = [100027, 100138, 300424, 300990, 501018, 502143, 502437, 702480]
SEEDS = REGRESSIONS + [s for s in range(1, 49) if s not in FAULTS]
STEPS = 200
SHRINK_RUNS = 100        # runs a shrink may take


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-", 1)
            seeds.extend(range(int(a), int(b) + 1))
        elif part.strip():
            seeds.append(int(part))
    return seeds


def kind(how, output):
    """What a failure is, without the figures that change between runs: the classes a census
    holds beyond its start, or the first line and, for a sanitizer report, the first engine
    function on its stack."""
    where = ""
    report = output.find("ERROR: AddressSanitizer")
    if report < 0:
        report = output.find("runtime error:")
    if report >= 0:
        for name in re.findall(r"#\d+ 0x[0-9a-f]+ in (\S+)", output[report:report + 20000]):
            if not re.match(r"(__|operator |std::|lua_|luaD_|luaV_)", name):
                where = " in " + name
                break
    census = how.partition("census not back at its start: ")[2]
    if census:
        return "census: " + " ".join(re.findall(r"(\S+) \+\d+", census))
    return re.sub(r"0x[0-9a-f]+|\d+", "#", how)[:60] + where


class Fuzz:
    def __init__(self, player, game, work, steps):
        self.player, self.game, self.work, self.steps = player, game, work, steps
        self.capped = not sanitized(player)
        held, self.baseline = run(player, game, work, Row("baseline", None, 3, {}), self.capped, None)
        if not held:
            raise RuntimeError("the empty game does not hold: %s" % self.baseline)

    def once(self, seed, keep=None, tag=""):
        env = {"SEED": str(seed), "FUZZ_STEPS": str(self.steps)}
        if keep is not None:
            env["FUZZ_KEEP"] = ",".join(str(s) for s in keep)
        row = Row("seed/%d%s" % (seed, tag), self.game, None, env, lib=True)
        held, how = run(self.player, self.game, self.work, row, self.capped, self.baseline)
        output = os.path.join(self.work, row.name.replace("/", "."), "output.txt")
        text = open(output, errors="replace").read() if os.path.isfile(output) else ""
        if held and "fuzz done: " not in text:
            held, how = False, "%s; the driver did not reach its last step" % how
        return held, how, text

    def shrink(self, seed, how):
        """The fewest steps found that still fail as HOW does."""
        want = how

        def fails(trial):
            held, got, text = self.once(seed, trial, "/shrink")
            return not held and kind(got, text) == want

        # The shortest failing prefix first (the steps after the fault's last one are never
        # needed), then chunks of it left out, halving the chunk when none can go.
        low, high, runs = 1, self.steps, 0
        while low < high:
            mid = (low + high) // 2
            runs += 1
            if fails(list(range(1, mid + 1))):
                high = mid
            else:
                low = mid + 1
        steps = list(range(1, high + 1))
        chunk = len(steps) // 2
        while chunk >= 1 and runs < SHRINK_RUNS:
            cut = False
            for at in range(0, len(steps), chunk):
                trial = steps[:at] + steps[at + chunk:]
                if not trial:
                    continue
                runs += 1
                if fails(trial):
                    steps, cut = trial, True
                    break
                if runs >= SHRINK_RUNS:
                    break
            if not cut:
                chunk //= 2
        _, _, text = self.once(seed, steps, "/shrunk")
        done = [line.split("fuzz ", 1)[1] for line in text.splitlines() if "fuzz step " in line or "fuzz   " in line]
        return steps, done


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("player")
    parser.add_argument("game")
    parser.add_argument("work")
    parser.add_argument("--seeds")
    parser.add_argument("--minutes", type=float)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--steps", type=int, default=STEPS)
    args = parser.parse_args(argv[1:])
    player, game, work = (os.path.abspath(a) for a in (args.player, args.game, args.work))
    seeds = parse_seeds(args.seeds) if args.seeds else SEEDS
    os.makedirs(work, exist_ok=True)
    try:
        fuzz = Fuzz(player, game, work, args.steps)
    except RuntimeError as e:
        print("sequence_fuzz failed: %s" % e)
        return 1
    started = time.time()
    deadline = started + args.minutes * 60 if args.minutes else None
    ran, failed = 0, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        pending = iter(seeds)
        running = {}
        while True:
            while len(running) < args.jobs and (deadline is None or time.time() < deadline):
                seed = next(pending, None)
                if seed is None:
                    break
                running[pool.submit(fuzz.once, seed)] = seed
            if not running:
                break
            done, _ = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
            for f in done:
                seed = running.pop(f)
                ran += 1
                held, how, text = f.result()
                if not held:
                    print("seed %d FAILS: %s" % (seed, how))
                    sys.stdout.flush()
                    failed.append((seed, kind(how, text)))
    shrunk = {}
    for seed, how in failed:
        if how in shrunk:
            print("seed %d: fails as seed %d does" % (seed, shrunk[how]))
            continue
        again, how2, text = fuzz.once(seed, None, "/again")
        if again:
            print("seed %d: held when run again: a fault that does not repeat (%s)" % (seed, how))
            continue
        shrunk[how] = seed
        steps, done = fuzz.shrink(seed, kind(how2, text))
        print("seed %d: %s\n  shrunk to steps %s:" % (seed, kind(how2, text), ",".join(str(s) for s in steps)))
        for line in done:
            print("    " + line)
    seconds = time.time() - started
    unrun = list(pending)
    if not args.seeds and unrun:
        print("sequence_fuzz failed: the deadline left %d of the fixed seeds unrun (%s; %d run, %.0f s)"
              % (len(unrun), " ".join(str(s) for s in unrun), ran, seconds))
        return 1
    if failed:
        print("sequence_fuzz failed: seeds %s (%d seeds run, %.0f s)" % (" ".join(str(s) for s, _ in failed), ran,
                                                                        seconds))
        return 1
    print("sequence_fuzz ok (%d seeds, %d steps, %.0f s)" % (ran, ran * args.steps, seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
