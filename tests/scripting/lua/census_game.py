#!/usr/bin/env python3
"""Runs a game command with the object census on and checks that its census comes back to the start.

    census_game.py PLAYER NAME -- COMMAND...

COMMAND (a player run of the game NAME) runs with LANTERN_OBJECT_CENSUS=1 and its output passes
through; PLAYER runs the empty game first for the baseline (census.py). When the game's census
holds classes beyond the baseline, other than the ones KNOWN lists for NAME, the line
"census not back at its start: ..." follows and the status is 1; otherwise COMMAND's status.
"""

import os
import subprocess
import sys
import tempfile

from census import census, census_left, write_empty_game

# Findings not mended yet, by game: the classes its census may hold, and why.
KNOWN = {
    # Left by the sweep's bad arguments: the nodes (with the director's scheduler and action
    # manager they hold) and an array that BoneKit's objects keep; and the arrays the sweep makes
    # hold themselves, a cycle that is the script's to break.
    "api_sweep": {"CCActionManager", "CCArray", "CCNode", "CCScheduler"},
}


def main(argv):
    if len(argv) < 5 or argv[3] != "--":
        sys.stderr.write(__doc__)
        return 2
    player, name, command = argv[1], argv[2], argv[4:]
    env = dict(os.environ, LANTERN_OBJECT_CENSUS="1")
    with tempfile.TemporaryDirectory() as folder:
        write_empty_game(folder)
        empty = subprocess.run([player, "--headless", "--frames", "3", "--data-dir", os.path.join(folder, "data"),
                                "--cache-dir", os.path.join(folder, "cache"), folder], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, universal_newlines=True, errors="replace")
    baseline = census(empty.stdout)
    if baseline is None:
        print("census not back at its start: the empty game printed no census")
        return 1
    p = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True,
                       errors="replace")
    sys.stdout.write(p.stdout)
    counts = census(p.stdout)
    if counts is None:
        print("census not back at its start: no object census at exit")
        return 1
    known = KNOWN.get(name, set())
    left = census_left({k: n for k, n in counts.items() if k not in known}, baseline)
    if left:
        print("census not back at its start: %s" % left)
        return 1
    return p.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
