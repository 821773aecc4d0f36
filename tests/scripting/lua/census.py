"""The object census a player prints at exit when LANTERN_OBJECT_CENSUS=1, read by the game runners.

With the setting on, the player ends a game its frame limit stopped as one that ends itself does,
spends the references the script owns and collects Lua's garbage before it prints
"object census: N live" and a "  Name n" line per class. A game that made nothing leaves the
baseline (the script engine's own objects); whatever a run leaves beyond it is a cycle or a lost
reference.
"""

import os

# The baseline game: a scene and nothing in it.
EMPTY_GAME = "CCDirector:sharedDirector():runWithScene(CCScene:create())\n"

# Process-long objects made on first use: one of each may outlive a run.
SINGLETONS = {"LUA_TableViewDataSource", "LUA_TableViewDelegate", "LuaScrollViewDelegate",
              "extension::CCNodeLoaderLibrary"}


def write_empty_game(folder):
    """Makes FOLDER/scripts/main.lua the baseline game."""
    os.makedirs(os.path.join(folder, "scripts"), exist_ok=True)
    with open(os.path.join(folder, "scripts", "main.lua"), "w") as f:
        f.write(EMPTY_GAME)


def census(output):
    """The live objects by class that the player printed at exit, or None."""
    lines = output.splitlines()
    start = next((i for i in range(len(lines) - 1, -1, -1) if lines[i].startswith("object census: ")), None)
    if start is None:
        return None
    counts = {}
    for line in lines[start + 1:]:
        if not line.startswith("  "):
            break
        name, _, n = line.strip().rpartition(" ")
        counts[name] = int(n)
    return counts


def census_left(counts, baseline):
    """What a row's census holds beyond the baseline's and the singletons, as "Name +n" words."""
    allowed = lambda k: baseline.get(k, 0) + (1 if k in SINGLETONS else 0)
    return " ".join("%s +%d" % (k, counts[k] - baseline.get(k, 0)) for k in sorted(counts)
                    if counts[k] > allowed(k))


def counts_missed(output):
    """Each "expect: WHAT N" whose last "count: WHAT M" is not N, as "WHAT M/N" words."""
    expected, counted = {}, {}
    for line in output.splitlines():
        for tag, table in (("expect: ", expected), ("count: ", counted)):
            at = line.find(tag)
            if at >= 0:
                what, _, n = line[at + len(tag):].strip().rpartition(" ")
                if n.isdigit():
                    table[what] = int(n)
    return " ".join("%s %s/%d" % (w, counted.get(w, "none"), n) for w, n in sorted(expected.items())
                    if counted.get(w) != n)


def census_expected(output):
    """What a game says its census keeps past the end, by class: its "expect census: NAME N" lines."""
    expected = {}
    for line in output.splitlines():
        at = line.find("expect census: ")
        if at >= 0:
            name, _, n = line[at + len("expect census: "):].strip().rpartition(" ")
            if n.isdigit():
                expected[name] = int(n)
    return expected


def census_kept_wrong(counts, baseline, expected):
    """Each class of EXPECTED whose count beyond the baseline is not the one expected, as "NAME M/N" words."""
    return " ".join("%s %d/%d" % (k, counts.get(k, 0) - baseline.get(k, 0), n) for k, n in sorted(expected.items())
                    if counts.get(k, 0) - baseline.get(k, 0) != n)
