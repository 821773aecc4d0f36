#!/usr/bin/env python3
"""Runs the sequence games: each must end by itself, without a crash, a leak or a sanitizer report.

    sequence_sweep.py PLAYER FIXTURES WORK_DIR [ROW...]

Rows come from two places under FIXTURES:
- repro/<game>/scripts/main.lua: a game of the REPRO table below, run for its frames with its
  environment.
- <table>/scripts/main.lua with <table>/axes.txt: a table game. axes.txt holds two lines of
  space-separated names (and an optional third line, the frame count, 30 when absent); the game
  runs once per pair with SEQUENCE_ROW="<first>/<second>". A pair that makes no sense prints
  "n/a" and ends with status 0.
Each row runs headless in a copy under WORK_DIR with FIXTURES/res beside its scripts, with leak
detection and the object census on, and leaves its output there (output.txt). A row holds when it
ends by itself with status 0 (it ran to its last frame) or 1 (a Lua error), within its time, with no
sanitizer report, and with its census back at the start: after its scene is torn down and Lua has
collected, no class has more live objects than a game that makes none (a cycle or a lost reference
shows there; the leak checker cannot see what stays reachable). A game may also print
"expect: <what> <n>" and later "count: <what> <n>": the row fails unless the last count of each
matches what it expects, so a callback that silently does not run fails it. A game that keeps objects
past its end on purpose, to check the census itself, names them with "expect census: <class> <n>"
lines: its census must hold exactly n more of each than the baseline, and the rest is not checked.
One line per row says how it ended;
"sequence_sweep ok" follows when all of them hold. ROW names a row ("repro/<game>[/<case>]",
"<table>/<first>/<second>") or a prefix of rows ("callbacks", "callbacks/enter").
"""

import concurrent.futures
import os
import resource
import shutil
import subprocess
import sys

from census import census, census_expected, census_kept_wrong, census_left, counts_missed, write_empty_game

# (game, frames or None to run until the game ends, environment): the folder repro/<game>.
REPRO = [
    ("action_kept_after_node_freed", 3, {}),
    ("action_manager_update_reentered", 3, {}),
    ("bonekit_bone_new_local", 5, {}),
    ("bonekit_takeownership_armature", 3, {}),
    ("director_pop_twice_in_one_callback", 60, {"CASE": "a"}),
    ("director_pop_twice_in_one_callback", 60, {"CASE": "b"}),
    ("director_pop_twice_in_one_callback", 60, {"CASE": "c"}),
    ("director_pop_twice_in_one_callback", 60, {"CASE": "d"}),
    ("listview_listener_removes_tree_while_drawn", 4, {}),
    ("node_removed_in_own_enter", 3, {}),
    ("registry_entry_replaced", 2, {}),
    ("setparent_freed_parent", 4, {}),
    ("tableview_reload_in_count_handler", 3, {}),
    ("transition_as_child", 4, {}),
    ("menuitem_image_removed", 5, {}),
    ("scrollview_container_self", 12, {}),
    ("creates_unwound", 3, {}),
    ("bk_animation_new_armature_freed", 5, {}),
    ("bk_frameevent_bone_deleted", 5, {}),
    ("bone_dispose_delete", 5, {}),
    ("audio_engine_ended_then_used", 5, {}),
    ("cycle_userobject_repeat", 8, {"CASE": "repeat"}),
    ("cycle_userobject_repeat", 8, {"CASE": "delay"}),
    ("cycle_userobject_repeat", 8, {"CASE": "targeted"}),
    ("userobject_self_then_replace", 12, {}),
    ("component_owner_freed", 5, {}),
    ("children_array_written", 12, {}),
    ("clipping_stencil_is_itself", 5, {}),
    ("enter_chain_transition_finish", 5, {"EVENT": "enterTransitionFinish"}),
    ("enter_chain_transition_finish", 5, {"EVENT": "enter"}),
    ("batch_remove_sprite_from_atlas", 5, {}),
    ("widget_view_lists_itself", 5, {"CASE": "page"}),
    ("widget_view_lists_itself", 5, {"CASE": "item"}),
    ("widget_view_lists_itself", 5, {"CASE": "scroll"}),
    ("widget_renderer_parent_cleared", 4, {"CASE": "label"}),
    ("widget_renderer_parent_cleared", 4, {"CASE": "button"}),
    ("widget_renderer_parent_cleared", 4, {"CASE": "checkbox"}),
    ("listener_releases_node_in_walk", 3, {}),
    ("sprite_outlives_batch_node", 10, {}),
    ("node_deleted_while_held", 10, {}),
    ("cleanup_drops_last_reference", 10, {}),
    ("scheduler_update_unwound", 30, {}),
    ("tableview_cells_never_dequeued", 10, {}),
    ("census_sees_a_kept_node", 3, {}),
    ("bonekit_slot_let_go", 5, {}),
    ("bonekit_child_armature_ring", 5, {}),
    ("front_lookup_after_peer", 3, {"CASE": "setpeer"}),
    ("front_lookup_after_peer", 3, {"CASE": "setfenv"}),
    ("front_lookup_after_peer", 3, {"CASE": "field"}),
    ("owning_bounds", 3, {"CASE": "tree"}),
    ("owning_bounds", 3, {"CASE": "objects"}),
    ("owning_bounds", 3, {"CASE": "depth"}),
    ("owning_bounds", 3, {"CASE": "progress"}),
    ("owning_bounds", 3, {"CASE": "touchgroup"}),
    ("scheduler_id_dropped_by_pass", 12, {}),
    ("getter_result_past_owner", 8, {}),
    ("render_texture_sprite_retextured", 6, {}),
    ("collected_value_used", 3, {"CASE": "weak"}),
    ("collected_value_used", 3, {"CASE": "finalizer"}),
    ("bonekit_value_seen_after_collection", 5, {"CASE": "weak"}),
    ("bonekit_value_seen_after_collection", 5, {"CASE": "finalizer"}),
]

# Census findings not mended yet, by row (or row prefix): the classes a row may leave, and why.
CENSUS_KNOWN = {}

SECONDS = 60            # per row; a hang runs into it
MEMORY = 3 << 30        # a row that asks for more has not refused its count
FRAMES = 30             # a table's frame count when axes.txt gives none
REPORTS = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "Assertion", "terminate called",
           "Invalid read of size", "Invalid write of size", "Invalid free()",   # these three: valgrind's
           "outside a protected call")   # LANTERN_LUA_ALLOCATION_CHECK's line
LIB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lua", "lib")
# The Lua reference, for rows that walk what it documents (LANTERN_LUA_API in their environment).
LUA_API = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "docs", "lua-api.md")
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lsan.supp")


class Row:
    def __init__(self, name, folder, frames, env, lib=False):
        # lib: the game loads the test games' Lua helpers (tests/lua/lib) from lib/.
        self.name, self.folder, self.frames, self.env, self.lib = name, folder, frames, env, lib


def repro_rows(fixtures):
    rows = []
    for game, frames, env in REPRO:
        name = "repro/" + game + "".join("/" + v for v in env.values())
        rows.append(Row(name, os.path.join(fixtures, "repro", game), frames, env))
    return rows


def table_rows(fixtures):
    rows = []
    for table in sorted(os.listdir(fixtures)):
        axes = os.path.join(fixtures, table, "axes.txt")
        if not os.path.isfile(axes):
            continue
        with open(axes) as f:
            lines = [line.split() for line in f.read().splitlines()]
        frames = int(lines[2][0]) if len(lines) > 2 and lines[2] else FRAMES
        for first in lines[0]:
            for second in lines[1]:
                pair = first + "/" + second
                rows.append(Row(table + "/" + pair, os.path.join(fixtures, table), frames, {"SEQUENCE_ROW": pair}))
    return rows


def sanitized(player):
    with open(player, "rb") as f:
        return b"__asan_init" in f.read()


def run(player, fixtures, work, row, capped, baseline, wrap=(), seconds=SECONDS):
    """Runs ROW on PLAYER (under the command prefix WRAP, a valgrind run say, for at most SECONDS):
    (True, how) when it holds, else (False, why); with no BASELINE, (True, its census)."""
    folder = os.path.join(work, row.name.replace("/", "."))
    shutil.rmtree(folder, ignore_errors=True)
    if row.folder:
        shutil.copytree(os.path.join(row.folder, "scripts"), os.path.join(folder, "scripts"))
    else:
        write_empty_game(folder)
    if os.path.isdir(os.path.join(fixtures, "res")):
        shutil.copytree(os.path.join(fixtures, "res"), os.path.join(folder, "res"))
    if row.lib:
        shutil.copytree(LIB, os.path.join(folder, "lib"))
    env = dict(os.environ)
    env.update(row.env)
    env["LANTERN_OBJECT_CENSUS"] = "1"
    env["LANTERN_LUA_API"] = os.path.abspath(LUA_API)
    env["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0:allocator_may_return_null=1:" \
                          "hard_rss_limit_mb=%d" % (MEMORY >> 20)
    env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0" % os.path.abspath(SUPPRESSIONS)
    limit = None
    if capped:
        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))
    frames = [] if row.frames is None else ["--frames", str(row.frames)]
    try:
        p = subprocess.run(list(wrap) + [player, "--headless"] + frames + ["--fixed-dt", "0.016666668",
                            "--data-dir", os.path.join(folder, "data"), "--cache-dir", os.path.join(folder, "cache"),
                            "."], cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           universal_newlines=True, errors="replace", timeout=seconds, preexec_fn=limit)
    except subprocess.TimeoutExpired:
        return False, "hangs (no end within %d s)" % seconds
    with open(os.path.join(folder, "output.txt"), "w") as f:
        f.write(p.stdout)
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
    kept = census_expected(p.stdout)
    if kept:
        # A check of the census itself: the game keeps objects on purpose and names them.
        wrong = census_kept_wrong(counts, baseline, kept)
        if wrong:
            return False, "exit %d; the census did not count what the game keeps: %s" % (p.returncode, wrong[:200])
    else:
        known = set().union(*(v for k, v in CENSUS_KNOWN.items() if row.name == k or row.name.startswith(k)))
        left = census_left({k: n for k, n in counts.items() if k not in known}, baseline)
        if left:
            return False, "exit %d; census not back at its start: %s" % (p.returncode, left[:200])
    missed = counts_missed(p.stdout)
    if missed:
        return False, "exit %d; counted not what was expected: %s" % (p.returncode, missed[:200])
    if p.returncode == 0 and any(line.rstrip().endswith(" n/a") for line in p.stdout.splitlines()):
        return True, "n/a"
    return True, "exit %d" % p.returncode


def chosen(row, names):
    return not names or any(row.name == n or row.name.startswith(n.rstrip("/") + "/") for n in names)


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    player, fixtures, work = (os.path.abspath(a) for a in argv[1:4])
    listed = {game for game, _, _ in REPRO}
    present = set(os.listdir(os.path.join(fixtures, "repro")))
    if present != listed:
        print("sequence_sweep failed: the REPRO table and the fixtures differ: %s" % sorted(present ^ listed))
        return 1
    rows = [r for r in repro_rows(fixtures) + table_rows(fixtures) if chosen(r, argv[4:])]
    if not rows:
        print("sequence_sweep failed: no row matches %s" % " ".join(argv[4:]))
        return 1
    os.makedirs(work, exist_ok=True)
    capped = not sanitized(player)   # the sanitizer's shadow memory does not fit an address-space cap
    held, baseline = run(player, fixtures, work, Row("baseline", None, 3, {}), capped, None)
    if not held:
        print("sequence_sweep failed: the empty game does not hold: %s" % baseline)
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(lambda r: run(player, fixtures, work, r, capped, baseline), rows))
    failed = []
    for row, (held, how) in zip(rows, results):
        print("%-60s %s: %s" % (row.name, "holds" if held else "FAILS", how))
        if not held:
            failed.append(row.name)
    if failed:
        print("sequence_sweep failed: %s" % " ".join(failed))
        return 1
    print("sequence_sweep ok (%d rows)" % len(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
