#!/usr/bin/env python3
"""Refuses an owned local given up by hand: made, then released or deleted further down.

    check_owned_locals.py SOURCE_ROOT ALLOW_LIST

An assertion inside a script call is a Lua error that unwinds, so a local that holds a
reference (made with `new`, a `copy()`, a property list read with `readPlist` or
`createWithContentsOfFile...`) and is released or deleted by hand at the end of its function
leaks when anything between asserts. A CCScopedRef (lantern/cocoa/CCScopedRef.h), or a
std::unique_ptr for a plain object, gives it up either way. The check looks at every engine and
binding source (those check_creates.py reads) for such a local whose reference is spent by
`->release()`, `CC_SAFE_RELEASE`, `CC_SAFE_DELETE` or `delete` later in the same function;
members (`m_...`) and singletons (`s_...`) are owned elsewhere. ALLOW_LIST holds "path: name  why"
lines for those where nothing between can assert.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_creates import run, sources  # noqa: E402

MADE = re.compile(r"(?:^|[\s(,])([A-Za-z_]\w*)\s*=\s*(?:static_cast<[\w:]+\s*\*>\()?"
                  r"(?:new\b|[\w:>.-]*(?:->|\.)copy\(\)|(?:\w+::)?readPlist\(|[\w:]*createWithContentsOfFile\w*\()")
WINDOW = 200


def spent(var):
    v = re.escape(var)
    return re.compile(r"\b%s\s*->\s*release\s*\(\s*\)|CC_SAFE_(?:RELEASE(?:_NULL)?|DELETE)\s*\(\s*%s\s*\)"
                      r"|\bdelete\s+%s\s*;" % (v, v, v))


def findings(root):
    for rel, lines in sources(root):
        for i, line in enumerate(lines):
            if line.lstrip().startswith(("//", "*", "/*")):
                continue
            m = MADE.search(line)
            if not m or m.group(1).startswith(("m_", "s_", "_")) or m.group(1).endswith("_"):
                continue
            var = m.group(1)
            release = spent(var)
            for j in range(i + 1, min(len(lines), i + 1 + WINDOW)):
                if lines[j].startswith("}"):
                    break
                if release.search(lines[j]):
                    yield ("%s: %s" % (rel, var),
                           "%s:%d: %s is released by hand at line %d (hold it in a CCScopedRef)" % (rel, i + 1, var, j + 1))
                    break


if __name__ == "__main__":
    sys.exit(run("check_owned_locals", __doc__, findings))
