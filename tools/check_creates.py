#!/usr/bin/env python3
"""Refuses a create written by hand: a local made with `new` and then initialised.

    check_creates.py SOURCE_ROOT ALLOW_LIST

An assertion inside init is a Lua error that unwinds through the create function, so an
object made with `new`, handed to its init and released or deleted only on a false return
leaks when init unwinds. ccCreateIfInit (lantern/cocoa/ccCreateIfInit.h) gives the object up
either way. The check looks at every engine and binding source for a local pointer assigned
from `new` whose next lines call an init function on it; members (`m_...`) and singletons
(`s_...`) are owned elsewhere and are not looked at. ALLOW_LIST holds "path: Type  why" lines
for the few that cannot go through it (not reference-counted, or init cannot reach a script).
"""
import os
import re
import sys

DIRS = ("lantern", "extensions", "external/extra", "external/chipmunk/lantern_support",
        "external/chipmunk/luabinding", "scripting/lua", "LanternAudio", "sources", "proj.linux")
ENDINGS = (".cpp", ".h", ".inl")
NEW = re.compile(r"(?:^|[\s(,])(?:[\w:<>]+\s*\*\s*|auto\s*\*?\s*)?([A-Za-z_]\w*)\s*=\s*new\s*(?:\(std::nothrow\)\s*)?([\w:]+)")
WINDOW = 8


def sources(root, dirs=DIRS):
    """Each engine and binding source below root (in dirs): its path relative to root and its
    lines."""
    for top in dirs:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(ENDINGS):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    yield os.path.relpath(path, root), f.read().split("\n")


def findings(root):
    for rel, lines in sources(root):
        for i, line in enumerate(lines):
            if line.lstrip().startswith(("//", "*", "/*")):
                continue
            m = NEW.search(line)
            if not m:
                continue
            var, cls = m.group(1), m.group(2)
            if var.startswith(("m_", "s_", "_")) or var.endswith("_") or var[0].isupper():
                continue
            window = []
            for later in lines[i + 1:i + 1 + WINDOW]:
                if later.startswith("}"):
                    break
                window.append(later)
            after = "\n".join(window)
            if re.search(r"\b%s\s*(->|\.)\s*init\w*\s*\(" % re.escape(var), after):
                yield rel, i + 1, cls


def run(name, doc, findings, extra_arguments=0):
    """The command of a check: SOURCE_ROOT ALLOW_LIST and extra_arguments more, which
    findings(root, ...) takes after root. It yields (key, message) pairs; a key the allow-list's
    "key  why" lines lack fails with its message, as does an allowed key no longer found."""
    if len(sys.argv) != 3 + extra_arguments:
        print(doc.strip().split("\n\n")[1])
        return 2
    root, allow_path = sys.argv[1], sys.argv[2]
    allowed = set()
    with open(allow_path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                key = line.split()[0] + " " + line.split()[1]
                allowed.add(key)
    bad = []
    seen = set()
    for key, message in findings(root, *sys.argv[3:]):
        seen.add(key)
        if key not in allowed:
            bad.append(message)
    stale = sorted(a for a in allowed if a not in seen)
    for line in bad:
        print(line)
    for a in stale:
        print("%s: allowed but no longer found (remove the line)" % a)
    if bad or stale:
        print("%s failed" % name)
        return 1
    print("%s ok" % name)
    return 0


def main():
    return run("check_creates", __doc__,
               lambda root: (("%s: %s" % (rel, cls), "%s:%d: new %s then init by hand (use ccCreateIfInit)"
                              % (rel, number, cls)) for rel, number, cls in findings(root)))


if __name__ == "__main__":
    sys.exit(main())
