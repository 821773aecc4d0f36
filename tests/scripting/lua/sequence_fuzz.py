#!/usr/bin/env python3
"""Runs the stateful sequence fuzzer's driver game once per seed, as a sequence-sweep row.

    sequence_fuzz.py PLAYER FUZZ_DIR WORK_DIR [--seeds LIST] [--minutes M] [--jobs J] [--steps N]
                     [--release RELEASE_PLAYER] [--valgrind] [--no-shrink]

FUZZ_DIR holds the driver (scripts/main.lua) and what it loads (res/); LIST is seeds and ranges
("1-500,9000"), the fixed set SEEDS below when absent. A run holds as a sweep row does (it ends by
itself, no sanitizer report, its object census back at the start) and must reach its last step
("fuzz done"). Seeds run J at a time (2) until all have run or M minutes (unbounded when absent)
have passed. With the fixed set every seed must run: a deadline that leaves seeds unrun fails the
run. RELEASE_PLAYER adds a Release round beside PLAYER's: the same seeds in order on J more
workers within the same time, under the address-space cap (a crash inside an uninstrumented
library shows only there). --valgrind runs PLAYER (a Release build) under valgrind, whose invalid
reads, writes and frees fail a seed; give it a few seeds, each takes minutes.
A failing seed is run again to see that it repeats, then shrunk: steps are left out (FUZZ_KEEP)
while the run still fails the same way, and the steps left are printed with what they did (one
seed of each way of failing in each round; the others are listed); --no-shrink only lists them.
"sequence_fuzz ok (S seeds, N steps, T s)" follows when every seed holds.
"""

import argparse
import concurrent.futures
import os
import re
import sys
import time

from sequence_sweep import SECONDS, Row, run, sanitized

# The seeds CI runs (each 200 steps). A seed that finds a fault goes into FAULTS until it is
# mended, then back among them.
FAULTS = set()
# Seeds found before the driver had its recipes: they run without them (FUZZ_RECIPES=0), the
# steps they were found with.
FIRST_DRIVER = [100027, 100138, 300424, 300990, 501018, 502143, 502437, 702480]
# Seeds found while the driver had its first four recipes: they run with those (FUZZ_RECIPE_SET=4).
FOUR_RECIPES = [3, 4, 6, 41, 87, 401568]
# Seeds found while the driver had its eight recipes: they run with those (FUZZ_RECIPE_SET=8).
EIGHT_RECIPES = [3396785, 5928937, 5929376, 20021, 20125, 82566449]
# The seeds of findings mended, kept as rows, first: a deadline that cuts the set cuts the plain
# seeds after them; then the first 48 seeds not among the faults.
REGRESSIONS = FIRST_DRIVER + FOUR_RECIPES + EIGHT_RECIPES
SEEDS = REGRESSIONS + [s for s in range(1, 100) if s not in FAULTS and s not in REGRESSIONS][:48]
STEPS = 200
SHRINK_RUNS = 100        # runs a shrink may take
VALGRIND = ("valgrind", "--quiet", "--num-callers=30",
            "--suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "valgrind.supp"))
VALGRIND_SECONDS = 1200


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
    frames = r"#\d+ 0x[0-9a-f]+ in (\S+)"
    if report < 0:
        report = min((at for at in (output.find("Invalid " + w) for w in ("read", "write", "free")) if at >= 0),
                     default=-1)
        frames = r"(?:at|by) 0x[0-9A-F]+: (\S+)"
    if report >= 0:
        for name in re.findall(frames, output[report:report + 20000]):
            if not re.match(r"(__|operator |std::|lua_|luaD_|luaV_|\?\?\?|\w*Interceptor)", name):
                where = " in " + name
                break
    census = how.partition("census not back at its start: ")[2]
    if census:
        return "census: " + " ".join(re.findall(r"(\S+) \+\d+", census))
    # A signal's number stays: an abort (-6) and a wild read (-11) are two faults.
    return re.sub(r"0x[0-9a-f]+|(exit -\d+)|\d+", lambda m: m.group(1) or "#", how)[:60] + where


class Fuzz:
    """One round: the seeds on one player, its runs in WORK/NAME."""

    def __init__(self, name, player, game, work, steps, valgrind=False):
        self.name, self.player, self.game, self.steps = name, player, game, steps
        self.work = os.path.join(work, name)
        os.makedirs(self.work, exist_ok=True)
        self.wrap, self.seconds = (VALGRIND, VALGRIND_SECONDS) if valgrind else ((), SECONDS)
        # Valgrind's own mappings do not fit the address-space cap either.
        self.capped = not sanitized(player) and not valgrind
        held, self.baseline = run(player, game, self.work, Row("baseline", None, 3, {}), self.capped, None)
        if not held:
            raise RuntimeError("the empty game does not hold on the %s player: %s" % (name, self.baseline))

    def once(self, seed, keep=None, tag=""):
        env = {"SEED": str(seed), "FUZZ_STEPS": str(self.steps)}
        if seed in FIRST_DRIVER:
            env["FUZZ_RECIPES"] = "0"
        for count, found in ((4, FOUR_RECIPES), (8, EIGHT_RECIPES)):
            if seed in found:
                env["FUZZ_RECIPE_SET"] = str(count)
        if keep is not None:
            env["FUZZ_KEEP"] = ",".join(str(s) for s in keep)
        row = Row("seed/%d%s" % (seed, tag), self.game, None, env, lib=True)
        held, how = run(self.player, self.game, self.work, row, self.capped, self.baseline, self.wrap, self.seconds)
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
    parser.add_argument("--release")
    parser.add_argument("--valgrind", action="store_true")
    parser.add_argument("--no-shrink", action="store_true")
    args = parser.parse_args(argv[1:])
    player, game, work = (os.path.abspath(a) for a in (args.player, args.game, args.work))
    seeds = parse_seeds(args.seeds) if args.seeds else SEEDS
    os.makedirs(work, exist_ok=True)
    try:
        rounds = [Fuzz("valgrind" if args.valgrind else "sanitizer" if sanitized(player) else "Release", player, game,
                       work, args.steps, args.valgrind)]
        if args.release:
            rounds.append(Fuzz("Release", os.path.abspath(args.release), game, work, args.steps))
    except RuntimeError as e:
        print("sequence_fuzz failed: %s" % e)
        return 1
    several = len(rounds) > 1
    started = time.time()
    deadline = started + args.minutes * 60 if args.minutes else None
    pending = {r: iter(seeds) for r in rounds}
    ran = {r: 0 for r in rounds}
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs * len(rounds)) as pool:
        running = {}
        while True:
            for r in rounds:
                while (sum(1 for f in running if running[f][0] is r) < args.jobs and
                       (deadline is None or time.time() < deadline)):
                    seed = next(pending[r], None)
                    if seed is None:
                        break
                    running[pool.submit(r.once, seed)] = (r, seed)
            if not running:
                break
            done, _ = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
            for f in done:
                r, seed = running.pop(f)
                ran[r] += 1
                held, how, text = f.result()
                if not held:
                    print("%sseed %d FAILS: %s" % (r.name + " " if several else "", seed, how))
                    sys.stdout.flush()
                    failed.append((r, seed, kind(how, text)))
    shrunk = {}
    for r, seed, how in [] if args.no_shrink else failed:
        tag = r.name + " " if several else ""
        if (r, how) in shrunk:
            print("%sseed %d: fails as seed %d does" % (tag, seed, shrunk[(r, how)]))
            continue
        again, how2, text = r.once(seed, None, "/again")
        if again:
            print("%sseed %d: held when run again: a fault that does not repeat (%s)" % (tag, seed, how))
            continue
        shrunk[(r, how)] = seed
        steps, done = r.shrink(seed, kind(how2, text))
        print("%sseed %d: %s\n  shrunk to steps %s:" % (tag, seed, kind(how2, text), ",".join(str(s) for s in steps)))
        for line in done:
            print("    " + line)
    seconds = time.time() - started
    counts = "; ".join("%s round %d seeds" % (r.name, ran[r]) for r in rounds) if several else ""
    for r in rounds:
        unrun = list(pending[r])
        if not args.seeds and unrun:
            print("sequence_fuzz failed: the deadline left %d of the fixed seeds unrun%s (%s; %d run, %.0f s)"
                  % (len(unrun), " on the %s player" % r.name if several else "", " ".join(str(s) for s in unrun),
                     ran[r], seconds))
            return 1
    total = sum(ran.values())
    if failed:
        print("sequence_fuzz failed: seeds %s (%d seeds run, %.0f s%s)"
              % (" ".join("%s%d" % (r.name + ":" if several else "", s) for r, s, _ in failed), total, seconds,
                 "; " + counts if counts else ""))
        return 1
    print("sequence_fuzz ok (%d seeds, %d steps, %.0f s%s)" % (total, total * args.steps, seconds,
                                                              "; " + counts if counts else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
