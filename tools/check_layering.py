#!/usr/bin/env python3
"""Lists the includes between the engine's libraries and fails on one the allow-list lacks.

    check_layering.py GROUPS_FILE ALLOW_LIST [--list]

GROUPS_FILE (written by CMake at configure time) has a line "<library> <source>" for every
source of every engine library. A header belongs to the library whose sources share its
directory, or failing that, the nearest parent directory's. Every quoted include of every
source and header is resolved as the compiler would (the file's own directory, then the
source tree's include roots) and counted as an edge "<from> -> <to>" when the two files are
in different libraries. ALLOW_LIST holds one edge a line ("from -> to  specified|ours  why");
an edge not in it fails the check, with the includes that make it. --list prints every edge
with one include that makes it, to write or review the allow-list.
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_ENDINGS = (".cpp", ".c", ".h", ".hpp", ".inl")


def read_groups(path):
    """Source path -> library, and directory -> library (by the most sources there)."""
    by_source = {}
    counts = collections.defaultdict(collections.Counter)
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split(None, 1)
            if len(parts) != 2:
                continue
            group, source = parts[0], os.path.realpath(parts[1].strip())
            by_source[source] = group
            counts[os.path.dirname(source)][group] += 1
    by_dir = {d: c.most_common(1)[0][0] for d, c in counts.items()}
    return by_source, by_dir


def group_of(path, by_source, by_dir, top):
    if path in by_source:
        return by_source[path]
    d = os.path.dirname(path)
    while d.startswith(top) and d != top:
        if d in by_dir:
            return by_dir[d]
        d = os.path.dirname(d)
    return None


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    groups_file, allow_file = argv[1], argv[2]
    listing = "--list" in argv[3:]
    top = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    if not os.path.isfile(groups_file):
        print(f"layering: {groups_file} does not exist: configure and build the tree first",
              file=sys.stderr)
        return 2
    by_source, by_dir = read_groups(groups_file)
    # Generated sources exist only once the tree is built; their includes cannot be checked before.
    unbuilt = sorted(s for s in by_source if not os.path.isfile(s))
    generated = sorted({os.path.dirname(s) for s in by_source if not s.startswith(top + os.sep)})
    roots = [top, os.path.join(top, "lantern")] + [os.path.dirname(d) for d in generated]

    files = set(by_source)
    for d in set(by_dir):
        if d.startswith(top + os.sep) and os.path.isdir(d):
            for name in os.listdir(d):
                if name.endswith(SOURCE_ENDINGS):
                    files.add(os.path.join(d, name))

    edges = collections.defaultdict(list)
    seen = set()
    todo = list(files)
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.add(path)
        src_group = group_of(path, by_source, by_dir, top)
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            continue
        for name in INCLUDE.findall(text):
            for root in [os.path.dirname(path)] + roots:
                target = os.path.realpath(os.path.join(root, name))
                if os.path.isfile(target):
                    break
            else:
                continue
            dst_group = group_of(target, by_source, by_dir, top)
            if dst_group is None:
                continue
            if target not in seen and target.startswith(top + os.sep):
                todo.append(target)
            if src_group and dst_group != src_group:
                edges[(src_group, dst_group)].append(
                    (os.path.relpath(path, top), name))

    allowed = {}
    with open(allow_file, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            m = re.match(r"^(\S+)\s*->\s*(\S+)\s+(specified|ours)\b", line)
            if not m:
                print(f"{allow_file}:{number}: not an edge: {line}", file=sys.stderr)
                return 2
            allowed[(m.group(1), m.group(2))] = m.group(3)

    if listing:
        for (a, b), where in sorted(edges.items()):
            mark = allowed.get((a, b), "NEW")
            print(f"{a} -> {b}  {mark}  ({len(where)} includes, e.g. {where[0][0]}: {where[0][1]})")
        return 0

    new = {e: w for e, w in edges.items() if e not in allowed}
    if unbuilt:
        print(f"layering: {len(unbuilt)} sources of the libraries are not there yet (e.g. "
              f"{os.path.relpath(unbuilt[0], top)}): build the tree first", file=sys.stderr)
        return 2
    built = set(by_source.values())
    for (a, b) in sorted(set(allowed) - set(edges)):
        if a in built and b in built:  # a library this build leaves out has no edges
            print(f"note: {a} -> {b} is allowed but no longer included; it can leave the list")
    if not new:
        print(f"layering: {len(edges)} edges between the engine's libraries, all in the allow-list")
        return 0
    for (a, b), where in sorted(new.items()):
        print(f"layering: {a} now includes {b}, which the allow-list does not have:", file=sys.stderr)
        for path, name in sorted(where)[:10]:
            print(f"   {path}: #include \"{name}\"", file=sys.stderr)
    print("Remove the include, or add the edge to the allow-list with the reason.", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
