#!/usr/bin/env python3
"""Writes the Lua API reference for game writers from the binding declaration tables.

    luadoc.py OUT.md TABLE.bind...            writes the reference
    luadoc.py --check OUT.md TABLE.bind...    exits 1 when OUT.md is not what it would write

Each class is listed with its base, each function with its Lua name, its arguments and its
result (one line per overload, in the order a call tries them last to first), then the
constants and the global functions of each module. Static functions and constructors are
written with ':' and marked "(static)" or "(constructor)". Comment lines of a table that begin
with '#:' are notes for the reader: they are printed under the row or class that follows them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bindgen  # noqa: E402

NUMBER_NAMES = {k: "number" for k in bindgen.NUMBER_KINDS}


def lua_kind(kind):
    """The kind of an argument or result as a script sees it."""
    k = kind.strip().rstrip("!")
    for prefix in ("const ", "ref const ", "ref ", "ptr ", "inoutref ", "inout "):
        if k.startswith(prefix):
            return lua_kind(k[len(prefix):])
    if k.endswith("?") or k.endswith("&"):
        return lua_kind(k[:-1])
    if "<" in k and k.endswith(">"):
        outer, elem = k[:-1].split("<", 1)
        return "%s of %s" % (lua_kind(outer), lua_kind(elem))
    if k.startswith("int(") or k.startswith("uint("):
        return "number"
    if k in NUMBER_NAMES:
        return "number"
    if k in ("cstr", "string"):
        return "string"
    if k == "bool":
        return "boolean"
    if k in ("function", "handler"):
        return "function"
    if k in ("table", "table?"):
        return "table"
    if k == "none":
        return ""
    return k


def signature(row):
    args = []
    for a in row.args:
        text = lua_kind(a.kind)
        if a.default is not None:
            text = "[%s]" % text
        args.append(text)
    extra = [lua_kind(a.kind) for a in row.args if a.kind.startswith("inout")]
    result = lua_kind(row.result) if row.result != "lua" else "(values)"
    results = [r for r in [result] + extra if r]
    text = "(%s)" % ", ".join(args)
    if results:
        text += " -> " + ", ".join(results)
    return text


def reader_notes(text):
    """Notes ('#:' comment lines) keyed by the line number of the statement they precede."""
    notes, pending = {}, []
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if line.startswith("#:"):
            pending.append(line[2:].strip())
        elif line and not line.startswith("#") and pending:
            notes[lineno] = pending
            pending = []
    return notes


def document(mod, out, notes):
    out.append("## Module %s\n" % mod.name)
    classes, consts, globals_ = [], [], []

    def walk(items, prefix):
        for item in items:
            if item.what == "class":
                classes.append((prefix, item))
            elif item.what == "submodule":
                walk(item.rows, prefix + item.name + ".")
            elif item.what == "const":
                consts.append((prefix, item))
            elif item.what in ("global", "hand"):
                globals_.append((prefix, item))

    walk(mod.items, "")
    for prefix, cls in classes:
        title = prefix + cls.lname
        out.append("### %s%s\n" % (title, (" : " + cls.base) if cls.base else ""))
        if cls.lineno in notes:
            out.append(" ".join(notes[cls.lineno]) + "\n")
        functions = {}
        order = []
        variables = []
        constants = []
        for row in cls.rows:
            if row.what in ("method", "static", "new"):
                name = "new" if row.what == "new" else row.name
                key = (row.what == "method", name)
                if key not in functions:
                    functions[key] = []
                    order.append(key)
                functions[key].append(row)
            elif row.what == "hand":
                key = (None, row.name)
                if key not in functions:
                    functions[key] = []
                    order.append(key)
            elif row.what == "var":
                variables.append(row)
            elif row.what == "const":
                constants.append(row)
            elif row.what == "delete":
                key = (True, "delete")
                functions.setdefault(key, [])
                if key not in order:
                    order.append(key)
        for key in order:
            is_method, name = key
            rows = functions[key]
            # The class table is argument 1 of a static function or constructor, so every
            # call is written with ':'; a class of a sub-module is reached through its table.
            call = "%s:%s" % (cls.lname if is_method else title, name)
            if is_method is None:
                out.append("- `%s` (hand-written)" % call)
            elif not rows:
                out.append("- `%s()`" % call)
            else:
                kind = "" if is_method else (" (constructor)" if name == "new" else " (static)")
                for row in rows:
                    out.append("- `%s%s`%s" % (call, signature(row), kind))
                    if row.lineno in notes:
                        out.append("  " + " ".join(notes[row.lineno]))
        for v in variables:
            out.append("- variable `%s`: %s%s" % (v.name, lua_kind(v.kind), " (read-only)" if v.readonly else ""))
        for c in constants:
            out.append("- constant `%s.%s`" % (cls.lname, c.name))
        out.append("")
    if globals_:
        out.append("### Global functions\n")
        for prefix, g in globals_:
            if g.what == "hand":
                out.append("- `%s%s` (hand-written)" % (prefix, g.name))
            else:
                out.append("- `%s%s%s`" % (prefix, g.name, signature(g)))
        out.append("")
    if consts:
        out.append("### Constants\n")
        for prefix, c in consts:
            out.append("- `%s%s` = `%s`" % (prefix, c.name, c.value))
        out.append("")


def render(tables):
    out = ["# Lua API reference", "",
           "Written by scripting/lua/generator/luadoc.py from the binding declaration tables",
           "(scripting/lua/bindings/); do not edit by hand. A guide to writing a game is in",
           "[writing-a-game.md](writing-a-game.md).", "",
           "Every function of a class is called with `:`, exactly as its line is written here:",
           "methods on an object (`node:setPosition(10, 20)`), and static functions and",
           "constructors, marked (static) and (constructor), on the class table",
           "(`CCDirector:sharedDirector()`, `CCSprite:create(\"res/ball.png\")`,",
           "`CCPoint:new(1, 2)`). The bindings check the class table as argument 1 of a static",
           "function or constructor, so a call written with `.` (`CCDirector.sharedDirector()`)",
           "fails with \"argument #1 is '[no object]'; 'CCDirector' expected\". Global functions",
           "are called by their plain name.", "",
           "`[kind]` marks an argument that may be left out. Where a name has several lines, a",
           "call takes the first form its arguments fit, trying the last line first.", ""]
    for table in tables:
        origins = []
        text = "\n".join(bindgen.expand_imports(table, origins)) + "\n"
        document(bindgen.parse(text), out, reader_notes(text))
    return "\n".join(out).rstrip("\n") + "\n"


def main(argv):
    check = len(argv) > 1 and argv[1] == "--check"
    args = argv[2:] if check else argv[1:]
    if len(args) < 2:
        sys.stderr.write(__doc__)
        return 2
    path, tables = args[0], sorted(args[1:])
    text = render(tables)
    if check:
        current = open(path).read() if os.path.exists(path) else ""
        if current != text:
            sys.stderr.write("%s is out of date: run scripting/lua/generator/luadoc.py %s %s\n"
                             % (path, path, " ".join(tables)))
            return 1
        return 0
    with open(path, "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
