#!/usr/bin/env python3
"""Runs the script-input games: each must end by itself, without a crash or a sanitizer report.

    script_input.py PLAYER FIXTURES WORK_DIR [GAME...]

Every game of the table below is a folder FIXTURES/<game>/scripts/main.lua that feeds the Lua API
a value it once crashed, hung or tripped the sanitizers on. Each runs headless in a copy under
WORK_DIR with FIXTURES/res beside its scripts, with the object census on. A game holds when it
ends by itself with status 0 (it ran to its last frame) or 1 (a Lua error), within its time, with
no sanitizer report, and, unless the table marks it, with its census back at the start (census.py):
what its values made and dropped has ended. One line per game says how it ended; "script_input ok"
follows when all of them hold.
"""

import concurrent.futures
import os
import resource
import shutil
import subprocess
import sys

from census import census, census_left, write_empty_game

# (game, frames, what it feeds the API): the side column says where the value is refused.
GAMES = [
    # A released object passed as an argument.
    ("scrollview_addChild_freed", 30, "binding"),
    ("scrollview_isNodeVisible_freed", 30, "binding"),
    ("filter_initSprite_freed", 30, "binding"),
    ("array_createWithArray_nil", 30, "binding"),
    # nil where the engine dereferences the argument.
    ("widget_onTouchBegan_nil", 30, "binding"),
    ("widget_onTouchMoved_nil", 30, "binding"),
    ("widget_onTouchEnded_nil", 30, "binding"),
    ("checkbox_onTouchEnded_nil", 30, "binding"),
    ("listview_checkChildInfo_nil", 30, "binding"),
    ("pageview_checkChildInfo_nil", 30, "binding"),
    ("bk_animation_addState_nil", 30, "binding"),
    ("bk_animation_removeState_nil", 30, "binding"),
    ("bk_animationstate_fadeIn_noclip", 30, "binding"),
    ("bk_animationstate_returnObject_nil", 30, "binding"),
    ("bk_armature_sortSlot_nil", 30, "binding"),
    ("bk_armature_arriveAtFrame_nil", 30, "binding"),
    ("richtext_base_element", 30, "binding"),
    # A number outside the enumeration it is cast to.
    ("transition_flip_bad_orientation", 30, "binding"),
    ("rendertexture_create_badformat", 30, "binding"),
    ("widget_setPositionType_bad", 30, "binding"),
    ("widget_setSizeType_bad", 30, "binding"),
    ("loadingbar_setDirection_bad", 30, "binding"),
    ("layout_setClippingType_bad", 30, "binding"),
    ("particle_setPositionType_bad", 30, "binding"),
    # A release or autorelease of a reference the script does not own; a cast across types.
    ("object_release_unowned", 30, "binding"),
    ("object_autorelease_twice", 30, "binding"),
    ("actionmanager_shared_release", 30, "binding"),
    ("luab_cast_confusion", 30, "binding"),
    # Counts, capacities and sizes.
    ("tableview_cellcount_huge", 30, "engine"),
    ("t_tableview_datasource", 30, "engine"),
    ("particle_initWithTotalParticles_huge", 30, "engine"),
    ("array_createWithCapacity_huge", 30, "engine"),
    ("circleshape_setSegments_huge", 30, "engine"),
    ("circleshape_setSegments_large", 30, "engine"),
    ("controlbutton_setMargins_huge", 30, "engine"),
    # Physics, objects made with new, stored pointers, a half-made particle system.
    ("physics_stiff_spring_abort", 300, "engine"),
    ("labelbmfont_new_drawn", 30, "engine"),
    ("tmxlayer_new_drawn", 30, "engine"),
    ("particle_create_wrong_plist", 30, "engine"),
    ("armature_setAnimation_nil", 30, "engine"),
    ("armature_setAnimation_unretained", 30, "engine"),
    ("bone_setDisplayManager_unretained", 30, "engine"),
]

# Games whose Lua values keep objects alive to the end (an error stops them before they let
# go): their census is not read.
KEEPS = set()

SECONDS = 60            # per game; a hang runs into it
# Games whose sound work is large: the table view laid out with a million cells (the count
# limit), several times, one size handler call a cell, takes some 30 s in the sanitizer build.
SLOW_SECONDS = {"t_tableview_datasource": 240}
MEMORY = 3 << 30        # a game that asks for more has not refused its count
REPORTS = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "Assertion", "terminate called",
           "outside a protected call")   # LANTERN_LUA_ALLOCATION_CHECK's line


def sanitized(player):
    with open(player, "rb") as f:
        return b"__asan_init" in f.read()


def run(player, fixtures, work, game, frames, baseline):
    seconds = SLOW_SECONDS.get(game, SECONDS)
    folder = os.path.join(work, game or "baseline")
    shutil.rmtree(folder, ignore_errors=True)
    if game:
        shutil.copytree(os.path.join(fixtures, game, "scripts"), os.path.join(folder, "scripts"))
    else:
        write_empty_game(folder)
    shutil.copytree(os.path.join(fixtures, "res"), os.path.join(folder, "res"))
    env = dict(os.environ)
    env["LANTERN_OBJECT_CENSUS"] = "1"
    # The games end on Lua errors with objects still alive: leaks are not what they look for.
    env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=0:allocator_may_return_null=1:hard_rss_limit_mb=%d" % (
        MEMORY >> 20)
    env["SEG"] = "2147483648"   # the segment count circleshape_setSegments_large reads
    limit = None
    if not sanitized(player):
        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))
    try:
        p = subprocess.run([player, "--headless", "--frames", str(frames), "--fixed-dt", "0.016666668",
                            "--data-dir", os.path.join(folder, "data"), "--cache-dir", os.path.join(folder, "cache"),
                            "."], cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           universal_newlines=True, errors="replace", timeout=seconds, preexec_fn=limit)
    except subprocess.TimeoutExpired:
        return False, "hangs (no end within %d s)" % seconds
    report = next((line.strip()[:140] for line in p.stdout.splitlines() if any(r in line for r in REPORTS)), None)
    if report:
        return False, "exit %d; %s" % (p.returncode, report)
    if p.returncode not in (0, 1):
        return False, "exit %d" % p.returncode
    counts = census(p.stdout)
    if counts is None:
        return False, "exit %d; no object census at exit" % p.returncode
    if baseline is None:
        return True, counts
    left = census_left(counts, baseline) if game not in KEEPS else ""
    if left:
        return False, "exit %d; census not back at its start: %s" % (p.returncode, left[:200])
    return True, "exit %d" % p.returncode


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    player, fixtures, work = (os.path.abspath(a) for a in argv[1:4])
    names = set(argv[4:])
    games = [g for g in GAMES if not names or g[0] in names]
    listed = {g[0] for g in GAMES}
    present = {d for d in os.listdir(fixtures) if d != "res"}
    if present != listed:
        print("script_input failed: the table and the fixtures differ: %s" % sorted(present ^ listed))
        return 1
    os.makedirs(work, exist_ok=True)
    held, baseline = run(player, fixtures, work, None, 3, None)
    if not held:
        print("script_input failed: the empty game does not hold: %s" % baseline)
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(lambda g: run(player, fixtures, work, g[0], g[1], baseline), games))
    failed = []
    for (game, _, side), (held, how) in zip(games, results):
        print("%-40s %-8s %s: %s" % (game, side, "holds" if held else "FAILS", how))
        if not held:
            failed.append(game)
    if failed:
        print("script_input failed: %s" % " ".join(failed))
        return 1
    print("script_input ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
