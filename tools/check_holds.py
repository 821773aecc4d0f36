#!/usr/bin/env python3
"""Refuses a hold written as a raw pair: an object retained, a call made, the object released.

    check_holds.py SOURCE_ROOT ALLOW_LIST

An assertion inside a script call is a Lua error that unwinds, and a script's callback can
raise too, so `x->retain(); ...call...; x->release();` leaks the reference when the call
raises. A CCObjectHold (lantern/cocoa/CCObjectHold.h) holds an object for a call out, a
CCScopedRef (lantern/cocoa/CCScopedRef.h) one that must go at once; both let go however the
scope is left. The check looks at the folders whose holds are so written (HOLD_DIRS) for
`x->retain()`, a bare `retain()` (this) or `CC_SAFE_RETAIN(x)` followed, in the same function, by
`x->release()` or `CC_SAFE_RELEASE(x)` of the same object with a call between
(`CC_SAFE_RELEASE_NULL` clears a member: that ends an ownership, not a hold). ALLOW_LIST holds
"path: object  why" lines for those where nothing between can raise.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_creates import run, sources  # noqa: E402
from check_members import strip  # noqa: E402

HOLD_DIRS = ("lantern", "extensions", "external", "scripting/lua", "LanternAudio")
OBJECT = r"[A-Za-z_][\w.]*(?:(?:->|\.)[A-Za-z_]\w*(?:\(\))?)*"
RETAIN = re.compile(r"(?:(?<![\w.>])(%s)\s*->\s*|(?<![\w.>]))retain\s*\(\s*\)|CC_SAFE_RETAIN\s*\(\s*(%s)\s*\)"
                    % (OBJECT, OBJECT))
RELEASE = re.compile(r"(?:(?<![\w.>])(%s)\s*->\s*|(?<![\w.>]))release\s*\(\s*\)"
                     r"|CC_SAFE_RELEASE\s*\(\s*(%s)\s*\)" % (OBJECT, OBJECT))
CALL = re.compile(r"\b([A-Za-z_]\w*)\s*\(")
NOT_CALLS = {"if", "for", "while", "switch", "return", "sizeof", "static_cast", "dynamic_cast",
             "reinterpret_cast", "const_cast", "catch", "decltype", "alignof", "noexcept"}
SCOPE = re.compile(r"\b(class|struct|union|namespace|enum)\b|extern\s*\"C\"")


def function_blocks(code):
    """(start, end) offsets of every function body: the outermost braces below class,
    struct and namespace scopes."""
    blocks, stack = [], []
    last_end = 0
    for m in re.finditer(r"[{};]", code):
        ch = m.group()
        if ch == "{":
            header = code[last_end:m.start()]
            inside_function = any(kind == "function" or kind == "inner" for kind, _ in stack)
            if inside_function:
                kind = "inner"
            elif SCOPE.search(header) and "(" not in header.split("=")[0]:
                kind = "scope"
            else:
                kind = "function"
            stack.append((kind, m.start()))
        elif ch == "}" and stack:
            kind, start = stack.pop()
            if kind == "function":
                blocks.append((start, m.end()))
        last_end = m.end()
    return blocks


def normalised(obj):
    return "this" if obj in (None, "this") else obj


def holds_in(code):
    """(retain offset, release offset, object) of each raw pair around a call."""
    for start, end in function_blocks(code):
        body = code[start:end]
        for r in RETAIN.finditer(body):
            obj = normalised(r.group(1) or r.group(2))
            for rel in RELEASE.finditer(body, r.end()):
                if normalised(rel.group(1) or rel.group(2)) != obj:
                    continue
                between = body[r.end():rel.start()]
                if any(c.group(1) not in NOT_CALLS for c in CALL.finditer(between)):
                    yield start + r.start(), start + rel.start(), obj
                break


def findings(root):
    for rel, lines in sources(root, HOLD_DIRS):
        code = strip("\n".join(lines))
        for retained, released, obj in holds_in(code):
            yield ("%s: %s" % (rel, obj),
                   "%s:%d: %s is retained and released by hand around a call at line %d "
                   "(a CCObjectHold, or a CCScopedRef where it must go at once)"
                   % (rel, code.count("\n", 0, retained) + 1, obj, code.count("\n", 0, released) + 1))


if __name__ == "__main__":
    sys.exit(run("check_holds", __doc__, findings))
