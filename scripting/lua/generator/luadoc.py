#!/usr/bin/env python3
"""Writes the Lua API reference for game writers from the binding declaration tables.

    luadoc.py OUT.md TABLE...            writes the reference
    luadoc.py --check OUT.md TABLE...    exits 1 when OUT.md is not what it would write
    luadoc.py --names TABLE...           prints every name the reference lists, one a line:
                                         'function|variable|constant OWNER NAME' (OWNER is '-'
                                         for a global)

Each class is listed with its base, each function with its Lua name, its arguments (with their
names where the table gives them) and its result (one line per overload, in the order a call
tries them last to first), then the constants and the global functions of each module. Static
functions and constructors are written with ':' and marked "(static)" or "(constructor)".
Comment lines of a table that begin with '#:' are notes for the reader: they are printed under
the row or class that follows them.

A TABLE is a binding table (.bind), or a declaration table (.luadoc) kept beside hand-written
binding code: the same statements without 'type' lines or operations, naming the functions,
variables and constants that code registers. Its 'module NAME' adds its classes, functions and
constants to the binding module of that name (a row replaces the rows of the same name in a
class, as the hand-written registration replaces them), or makes a module of its own. A 'hand'
row of a binding table carries its declaration itself; one without is refused.
"""

import os
import re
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
    if "<" in k and k.endswith(">") and "," not in k:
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


DECLARATIONS = ".luadoc"
FUNCTION_ROWS = ("method", "static", "new", "hand", "delete")


def signature(row):
    args = []
    for a in row.args:
        text = lua_kind(a.kind)
        if a.role:
            text = "%s: %s" % (a.role, text)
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


# The rows whose notes the reference prints.
NOTED_ROWS = ("class", "method", "static", "new", "hand", "global")


def attach_notes(items, notes, used=None):
    """Gives each row the notes before it; a note before a row that prints none is refused."""
    top = used is None
    used = set() if top else used
    for item in items:
        lineno = getattr(item, "lineno", None)
        item.notes = notes.get(lineno)
        if item.notes and item.what in NOTED_ROWS:
            used.add(lineno)
        if getattr(item, "rows", None) is not None:
            attach_notes(item.rows, notes, used)
    if top and set(notes) - used:
        lineno = min(set(notes) - used)
        raise bindgen.BindError("a '#:' note (%s) stands before a statement the reference prints "
                                "nothing for; put it before a class or a function row"
                                % " ".join(notes[lineno]))


def declared(row, where):
    """A hand row as the row its declaration describes."""
    if row.what != "hand":
        return row
    if row.declared is None:
        raise bindgen.BindError("%s: hand %s %s needs its declaration: hand NAME CFUNC "
                                "method|static|new|global (ARGS) [-> RESULT]" % (where, row.name, row.func))
    d = row.declared
    # A hand-written constructor registers 'new' only.
    d.notes, d.cls, d.declaration = row.notes, None, True
    return d


def cast_name(row):
    return "__%s__" % row.type.replace("::", "__")


def document(mod, out):
    out.append("## Module %s\n" % mod.name)
    classes, consts, globals_ = [], [], []

    def walk(items, prefix):
        for item in items:
            item = declared(item, mod.name)
            if item.what == "class":
                classes.append((prefix, item))
            elif item.what == "submodule":
                walk(item.rows, prefix + item.name + ".")
            elif item.what == "const":
                consts.append((prefix, item))
            elif item.what == "global":
                globals_.append((prefix, item))

    walk(mod.items, "")
    for prefix, cls in classes:
        title = prefix + cls.lname
        out.append("### %s%s\n" % (title, (" : " + cls.base) if cls.base else ""))
        if cls.notes:
            out.append(" ".join(cls.notes) + "\n")
        functions = {}
        order = []
        variables = []
        constants = []
        for row in cls.rows:
            row = declared(row, "%s, class %s" % (mod.name, cls.lname))
            if row.what in ("method", "static", "new"):
                name = "new" if row.what == "new" else row.name
                key = (row.what == "method", name)
                if key not in functions:
                    functions[key] = []
                    order.append(key)
                functions[key].append(row)
            elif row.what in ("var", "cast"):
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
            if not rows:
                out.append("- `%s()`" % call)
            else:
                kind = "" if is_method else (" (constructor)" if name == "new" else " (static)")
                for row in rows:
                    out.append("- `%s%s`%s" % (call, signature(row), kind))
                    if row.notes:
                        out.append("  " + " ".join(row.notes))
        for v in variables:
            if v.what == "cast":
                out.append("- variable `%s`: %s (read-only): the object as its %s part"
                           % (cast_name(v), v.type, v.type))
            else:
                out.append("- variable `%s`: %s%s" % (v.name, lua_kind(v.kind), " (read-only)" if v.readonly else ""))
        for c in constants:
            out.append("- constant `%s.%s`" % (cls.lname, c.name))
        out.append("")
    if globals_:
        out.append("### Global functions\n")
        for prefix, g in globals_:
            out.append("- `%s%s%s`" % (prefix, g.name, signature(g)))
            if g.notes:
                out.append("  " + " ".join(g.notes))
        out.append("")
    if consts:
        out.append("### Constants\n")
        for prefix, c in consts:
            out.append("- `%s%s` = `%s`" % (prefix, c.name, c.value))
        out.append("")


def parse_table(path):
    """The module of a binding or declaration table, its rows carrying their notes."""
    origins = []
    text = "\n".join(bindgen.expand_imports(path, origins)) + "\n"
    if path.endswith(DECLARATIONS):
        # A declaration table names no types: each class is its own usertype here.
        types = []
        for raw in text.splitlines():
            words = bindgen.strip_comment(raw).split()
            if len(words) > 1 and words[0] == "class":
                utype = words[1]
                for w in words[2:]:
                    if w.startswith("usertype="):
                        utype = w.split("=", 1)[1]
                types.append("type %s none" % utype)
        text = "\n".join(types) + "\n" + text
        for raw in text.splitlines():
            words = bindgen.strip_comment(raw).split()
            if words and words[0] in ("hand", "chunk", "include", "import", "open", "entry") or \
                    re.search(r"\)\s*(->[^=]*)?=", bindgen.strip_comment(raw)):
                raise bindgen.BindError("%s: a declaration table declares only: %s" % (path, raw.strip()))
    mod = bindgen.parse(text)
    try:
        attach_notes(mod.items, reader_notes(text))
    except bindgen.BindError as e:
        raise bindgen.BindError("%s: %s" % (path, e))
    mark_declared(mod.items, path.endswith(DECLARATIONS))
    return mod


def mark_declared(items, declaration):
    """Marks the rows of a declaration table: their constructors have no 'new_local'."""
    for item in items:
        item.declaration = declaration
        if getattr(item, "rows", None) is not None:
            mark_declared(item.rows, declaration)


def function_name(row):
    """The Lua name of a function row, None for other rows."""
    if row.what not in FUNCTION_ROWS:
        return None
    return "delete" if row.what == "delete" else row.name


def extend_class(cls, extra):
    """Adds the rows of a declared class; a declared function replaces the rows of its name."""
    names = set(function_name(r) for r in extra.rows) - {None}
    rows, placed = [], set()
    for row in cls.rows:
        name = function_name(row)
        if name in names:
            if name not in placed:
                placed.add(name)
                rows.extend(r for r in extra.rows if function_name(r) == name)
            continue
        rows.append(row)
    rows.extend(r for r in extra.rows if function_name(r) not in placed)
    cls.rows = rows
    if extra.notes:
        cls.notes = (cls.notes or []) + extra.notes


def merge_items(items, extra):
    for item in extra:
        same = None
        if item.what in ("class", "submodule"):
            key = item.lname if item.what == "class" else item.name
            for i in items:
                if i.what == item.what and (i.lname if i.what == "class" else i.name) == key:
                    same = i
                    break
        if same is None:
            items.append(item)
        elif item.what == "submodule":
            merge_items(same.rows, item.rows)
        else:
            extend_class(same, item)


def load(tables):
    """The modules of the tables: binding modules in order, declarations merged into them."""
    mods, by_name = [], {}
    for path in sorted(t for t in tables if not t.endswith(DECLARATIONS)):
        mod = parse_table(path)
        mods.append(mod)
        by_name[mod.name] = mod
    for path in sorted(t for t in tables if t.endswith(DECLARATIONS)):
        mod = parse_table(path)
        if mod.name in by_name:
            merge_items(by_name[mod.name].items, mod.items)
        else:
            mods.append(mod)
            by_name[mod.name] = mod
    return mods


def render(tables):
    out = ["# Lua API reference", "",
           "Written by scripting/lua/generator/luadoc.py from the binding tables",
           "(scripting/lua/bindings/) and the declaration tables of the hand-written bindings",
           "(scripting/lua/*/*.luadoc); do not edit by hand. A guide to writing a game is in",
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
           "call takes the first form its arguments fit, trying the last line first. A",
           "constructor `new` has `new_local` beside it, which takes the same arguments; calling",
           "the class table (`CCPoint(1, 2)`) does what `new_local` does. (`CCTableViewCell:new`",
           "has none: it makes an autoreleased cell, as a `create` would.)",
           "For a record or plain class (`CCPoint`, `CCSize`, `ccColor3B`, ...),",
           "`new` makes a value the script owns until it calls `delete`, where the class has one",
           "(`CCPoint`, `CCSize` and `CCRect` have none), and `new_local` makes one that is freed",
           "when Lua collects it. For an engine object (`CCLabelTTF`, `Widget`, `CCImage`, ...),",
           "both make an object with a reference count of 1 that the value root holds until that",
           "count ends: Lua never collects it, so it needs a `release()` (or `autorelease()`).",
           "Its `delete`, where the class has one, is refused (\"object still in use\") unless its",
           "one reference is the script's: one that a parent, a pool or a cache holds is not.", ""]
    for mod in load(tables):
        document(mod, out)
    return "\n".join(out).rstrip("\n") + "\n"


def names(tables):
    """Every name the reference lists, as (kind, owner, name); the owner of a global is '-'."""
    found = set()

    def walk(items, prefix, where):
        for item in items:
            item = declared(item, where)
            if item.what == "class":
                owner = prefix + item.lname
                for row in item.rows:
                    row = declared(row, "%s, class %s" % (where, item.lname))
                    if row.what in ("method", "static", "delete"):
                        found.add(("function", owner, function_name(row)))
                    elif row.what == "new":
                        # A generated 'new' has 'new_local' beside it.
                        found.add(("function", owner, "new"))
                        if not row.declaration:
                            found.add(("function", owner, "new_local"))
                    elif row.what == "var":
                        found.add(("variable", owner, row.name))
                    elif row.what == "cast":
                        found.add(("variable", owner, cast_name(row)))
                    elif row.what == "const":
                        found.add(("constant", owner, row.name))
            elif item.what == "submodule":
                walk(item.rows, prefix + item.name + ".", where)
            elif item.what == "global":
                owner, _, name = (prefix + item.name).rpartition(".")
                found.add(("function", owner or "-", name))
            elif item.what == "const":
                owner, _, name = (prefix + item.name).rpartition(".")
                found.add(("constant", owner or "-", name))

    for mod in load(tables):
        walk(mod.items, "", mod.name)
    return found


def main(argv):
    if len(argv) > 2 and argv[1] == "--names":
        for kind, owner, name in sorted(names(argv[2:])):
            sys.stdout.write("%s %s %s\n" % (kind, owner, name))
        return 0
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
    try:
        sys.exit(main(sys.argv))
    except bindgen.BindError as e:
        sys.stderr.write("luadoc.py: %s\n" % e)
        sys.exit(1)
