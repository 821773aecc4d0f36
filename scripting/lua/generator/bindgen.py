#!/usr/bin/env python3
"""Writes the C++ of a Lua binding module from its declaration table.

    bindgen.py TABLE.bind OUTDIR

writes OUTDIR/luab_<module>.cpp (every binding function, plain lua_CFunctions without
upvalues, and the registration function) and OUTDIR/luab_<module>.h (the registration function
and the module entry). Files whose text would not change are left alone.

Declaration table, one statement per line; '#' starts a comment:

  module NAME                 module name: the file names luab_NAME.cpp/.h, and the name inside
                              function names (luab_NAME_...) unless 'prefix' gives another
  prefix NAME                 the name inside function names instead of the module name
                              (luab_NAME_Class_fn00, luab_NAME_Class_delete00)
  open FUNC                   registration function (default luab_MODULE_open)
  entry FUNC                  optional module entry that calls the registration function
  typesfn FUNC                type-registration function (default luab_reg_types)
  numbers float               number policy: every number argument is narrowed to float before
                              its conversion (also double and integer ones: 16777217 reaches an
                              int parameter as 16777216), and double results are narrowed too
  offsetcheck                 a static_assert per class that its Lua base, as a C++ base, sits at
                              offset 0 (boxes hold void*); abstract classes cannot be probed
  catch CXXTYPE               every binding function turns an exception of that type (one derived
                              from std::exception) thrown by its call into a Lua error carrying
                              the exception's message
  include PATH                a header the generated source includes
  import PATH                 the statements of another table file (path relative to this
                              file's directory), read in place of this line

  type NAME KIND [CXXTYPE] [nomap]
                              a usertype. KIND: object (derives from CCObject: tracked push;
                              marked with luab_objecttype, so that its plain pushes track it),
                              record (value record: copies owned by Lua), plain (engine-owned
                              instance, plain push), none (a name only). With a C++ type the
                              pair (class, NAME) enters the type mapping unless 'nomap' (give it
                              to qualified and template names: boneKit::CCDBNode). Usertypes are
                              registered in the order of their first 'type' line.
                              'noreg': another module registers the name; this one only uses it.

  enum CXXTYPE FIRST LAST     the enumeration's values run from FIRST to LAST (C++ expressions):
                              an int(CXXTYPE) argument outside them (after the int conversion)
                              fails its check as out of range; an int(T) of an enumeration T
                              without an 'enum' line does not compile
  enum CXXTYPE any            the engine takes any value of the enumeration's type (it refuses
                              or maps the unknown ones itself): no range check
  const NAME VALUE            a constant: global at top level, of the class inside a class
  global LUANAME (ARGS) [-> RESULT] [= OP] [FLAGS]
  hand LUANAME CFUNC [KIND (ARGS) [-> RESULT]]
                              registers a hand-written lua_CFunction (defined elsewhere) here;
                              KIND (method, static, new, global) with the arguments and result is
                              the function's declaration for the reference (luadoc.py), which
                              refuses a hand row without one
  class LUANAME [: BASE] [usertype=NAME] [collector] [held=FUNC] [orphan=FUNC]
      rows...
  end
                              held=FUNC (a plain class): bool FUNC(const CXXTYPE*) answers whether
                              an engine owner holds the instance; 'delete' then refuses ("object
                              still in use") and the collector leaves it to its owner
                              orphan=FUNC (with held=): the script's instances go with their
                              values: 'new' registers its value for collection as 'new_local'
                              does (a value that is gone cannot delete its object any more), and
                              the collector hands a held instance to void FUNC(lua_State*,
                              CXXTYPE*), which frees it once no owner holds it any more
  submodule NAME ... end      classes and functions inside the nested module table NAME (a
                              global table, made when missing); the function names of its
                              classes carry NAME before the class (luab_P_NAME_Class_fn00)
  chunk NAME                  an embedded Lua chunk run at this point under the chunk name
      lua text...
  endchunk

Statements are registered in table order: classes, constants (top-level or between classes),
sub-modules and globals keep the positions their lines have.

Rows inside a class:

  new (ARGS) [= EXPR]         constructor overload: registers 'new', 'new_local' and '.call'
  delete                      destructor
  method LUANAME (ARGS) [-> RESULT] [= OP] [FLAGS]
  static LUANAME (ARGS) [-> RESULT] [= OP] [FLAGS]
  var NAME KIND [= MEMBER] [readonly] [static]
                              a member variable: getter luab_get_CLASS_NAME and, unless
                              readonly, setter luab_set_CLASS_NAME; a usertype pointer member
                              (KIND 'TYPE*') gets '_ptr' after NAME, an unsigned one 'unsigned_'
                              before it. 'static': a class member read as CXXTYPE::MEMBER by a
                              getter that reads no self; read-only
  cast TYPE                   the read-only variable __TYPE__ ('::' written '__': __boneKit__Object__)
                              that hands self on converted to its further C++ base TYPE, with the
                              plain push; getter luab_get_CLASS___TYPE__
  const NAME VALUE
  hand LUANAME CFUNC [KIND (ARGS) [-> RESULT]]

Overloads of one Lua name are numbered 00, 01, ... in the order their rows appear, and are
registered in that order, so the last row is the one Lua reaches and each falls back to the row
above it; only 00 raises. Write them lowest first. A shorter variant is a row of its own with
fewer arguments: its call passes only those (the engine's declared defaults fill the rest) or,
with a .NAME(...) operation, fixed values for the rest.

ARGS: comma-separated '[role:] KIND [= DEFAULT]'. A DEFAULT (a C++ expression) makes the
argument optional: used only when the argument is absent, never for a nil given. Any expression
of the argument's C++ type serves: -1, "sameLayerAndGroup", nullptr, luab_nan_float() (the float
whose 32 bits are all set). KIND:
  float double int uint uchar schar char short ushort llong   numbers, converted as that C type
                              (saturating: NaN gives 0; uint clamps: negatives give 0)
  uwrap                       unsigned int that wraps: truncated, saturated to int32, then taken
                              mod 2^32 (-1 gives 4294967295): for "truncated to a signed integer
                              and passed on as unsigned"
  int(T) uint(T)              a number converted as int/uint, then cast to the C++ type T (an
                              enumeration T needs its 'enum' line, which bounds the value)
  bool  cstr (const char*, nil gives null)  string (std::string, nil gives "", not given back)
  cstring                     a character string the engine takes as std::string (form A):
                              passed as const char*, nil refused with 'string' expected (the same
                              as 'cstr!'); not given back
  string&                     a std::string the engine takes by reference, const or not (form B):
                              nil gives "", and the string is given back (same as 'inoutref
                              string'); any number of them
  TYPE                        a usertype: an object or plain class by pointer (nil gives null;
                              a released object is refused); a record by value (nil refused
                              with 'value')
  const TYPE                  the same, checked against the const form
  TYPE?                       a record (or class) by address, nil gives null
  TYPE&                       by reference, nil refused with 'value'
  TYPE<ELEM>                  an object container (CCArray) whose every element must be an ELEM
                              object; otherwise the check fails with 'TYPE of ELEM' expected
  function                    a handler id (nil refused with 'value', else '[not function]'); an
                              id issued before a later failure of the call is released again
  function!                   a handler id checked only as a function: nil fails with
                              '[not function]' expected
  handler                     a handler id that must be given: nil or no argument fails with
                              'value' expected, any other non-function with '[not function]'
  table                       a Lua table's stack index, an int handed on (nil refused with
                              'value'); pass $L too when the operation reads it
  table?                      a table's stack index, checked only as a table
  userdata                    void* (a light userdata's pointer, or a box's; nil gives null)
  inout NUMKIND|bool|string   a local handed on by address, returned after the result
  inoutref NUMKIND|bool|string   the same, handed on by reference
A trailing '!' on a kind refuses nil with the kind's own expected name.
Values given back follow the result, in argument order.

RESULT: none | a number kind | bool | cstr | string | TYPE (object: tracked push; record: a
collected copy; plain: plain push) | ref TYPE | ref const TYPE (a view, no copy; a method's view is
detached with its engine-object self, or keeps its record self alive) | ptr TYPE (a pointer result,
plain push) | userdata (a light userdata, nil for null) | lua (the operation pushes its own result
onto $L; 1 is returned, or with [count] the operation's own answer).

OP: a name M (the call is self->M(args), CXXTYPE::M(args), M(args) or new CXXTYPE(args));
.M(LIST), a call of M on self (a method) or on the class (a static, or [methodCallsStatic]) with
LIST, which may mix $n with fixed values (.getInt($1, 0), .createByName($1, "", "")); or any other
C++ expression. In LIST and expressions $1..$n stand for the converted arguments, $self for self
and $L for the state. The null-self message names M (for an expression: the 'self=' flag, else
the Lua name).

FLAGS, in brackets, comma-separated:
  const                       checks self against the const form ("const X")
  self=NAME                   the engine operation's name in the null-self message
  selfErrorUsesLuaName        the null-self message names the Lua name instead
  earlySelfCheck              self is read and null-tested before the other arguments are
                              converted (so no handler id is issued for a null self)
  methodCallsStatic           a method (self checked and null-tested) whose operation is called
                              as CXXTYPE::M(args)
  count                       with the result 'lua': return the operation's int answer
  fname=NAME                  the binding function's own name, for a name outside the scheme
  owned                       the object result comes with a reference for the caller (a
                              copy, a new image): the script owns it, as it owns what it made
                              with new, and may release it
  init[=CALL]                 (a constructor of an object class) the new object's init() (or
                              the member call CALL, init(nullptr)) runs before the push, as the
                              class's creators run it; when it answers false (an init without
                              answer never does) the object is released and a Lua error names
                              the call
  detaches=EXPR               before the call, the Lua box of the instance that EXPR names (a
                              pointer of the class, or null) is detached: for an operation that
                              deletes an engine-owned (plain-pushed) instance

A 'delete' row of a class with a shared instance takes [shared=EXPR, purge=STMT]: when self is
the instance EXPR names, STMT (the class's own purge) runs instead, so the shared pointer never
dangles; for a plain class self's box is detached first.
"""

import os
import re
import sys

NUMBER_KINDS = {
    "float": ("float", "luab_num_float"),
    "double": ("double", "luab_num_double"),
    "int": ("int", "luab_num_int"),
    "uint": ("unsigned int", "luab_num_uint"),
    "uchar": ("unsigned char", "luab_num_uchar"),
    "schar": ("signed char", "luab_num_schar"),
    "char": ("char", "luab_num_char"),
    "short": ("short", "luab_num_short"),
    "ushort": ("unsigned short", "luab_num_ushort"),
    "llong": ("long long", "luab_num_llong"),
    "uwrap": ("unsigned int", "luab_num_uint_wrap"),
}
UNSIGNED_KINDS = {"uint", "uchar", "ushort", "uwrap"}
HAND_KINDS = ("method", "static", "new", "global")
ROW_FLAGS = {"const", "self", "earlySelfCheck", "selfErrorUsesLuaName", "methodCallsStatic", "count",
             "fname", "detaches", "init", "owned"}


class BindError(Exception):
    pass


def split_top(text, sep=","):
    """Splits at separators that are not inside brackets or quotes."""
    parts, depth, cur, quote = [], 0, "", None
    for ch in text:
        if quote:
            cur += ch
            if ch == quote:
                quote = None
            continue
        if ch in "\"'":
            quote = ch
        elif ch in "([{<":
            depth += 1
        elif ch in ")]}>":
            depth -= 1
        if ch == sep and depth == 0:
            parts.append(cur.strip())
            cur = ""
        else:
            cur += ch
    if cur.strip():
        parts.append(cur.strip())
    return parts


def ident(text):
    return re.sub(r"[^A-Za-z0-9_]", "_", text)


def cstr(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class UserType:
    def __init__(self, name, kind, cxx, mapped):
        self.name, self.kind, self.cxx, self.mapped = name, kind, cxx, mapped


class Arg:
    def __init__(self, kind, default=None, role=None):
        self.kind = kind
        self.default = default
        self.role = role


class Row:
    def __init__(self, **kw):
        self.__dict__.update(kw)


class Module:
    def __init__(self):
        self.name = None
        self.open = None
        self.entry = None
        self.typesfn = "luab_reg_types"
        self.prefix = None     # the module name inside function names
        self.numbers = None    # 'float': every number argument narrowed to float
        self.offsetcheck = False
        self.catches = []      # exception types turned into Lua errors
        self.includes = []
        self.types = {}
        self.type_order = []
        self.items = []        # ordered registration items
        self.scope_counts = {}
        self.enums = {}        # C++ enumeration -> (first, last)


def strip_comment(line):
    out, quote = "", None
    for ch in line:
        if quote:
            if ch == quote:
                quote = None
        elif ch in "\"'":
            quote = ch
        elif ch == "#":
            break
        out += ch
    return out.rstrip()


def parse_signature(rest, lineno):
    """LUANAME (ARGS) [-> RESULT] [= OP] [[FLAGS]] -> (name, args, result, op, flags)."""
    m = re.match(r"\s*([A-Za-z_.][\w.]*)\s*\(", rest)
    if not m:
        raise BindError("line %d: expected NAME (ARGS)" % lineno)
    name = m.group(1)
    i = m.end()
    depth, j = 1, i
    while j < len(rest) and depth:
        if rest[j] == "(":
            depth += 1
        elif rest[j] == ")":
            depth -= 1
        j += 1
    if depth:
        raise BindError("line %d: unbalanced parentheses" % lineno)
    args_text = rest[i:j - 1]
    tail = rest[j:].strip()
    flags = {}
    fm = re.search(r"\[([^\]]*)\]\s*$", tail)
    if fm:
        for f in split_top(fm.group(1)):
            if "=" in f:
                k, v = f.split("=", 1)
                flags[k.strip()] = v.strip()
            elif f:
                flags[f.strip()] = True
        tail = tail[:fm.start()].strip()
    result, op = "none", None
    if tail.startswith("->"):
        tail = tail[2:].strip()
        if "=" in tail:
            result, op = tail.split("=", 1)
            result, op = result.strip(), op.strip()
        else:
            result = tail.strip()
    elif tail.startswith("="):
        op = tail[1:].strip()
    elif tail:
        raise BindError("line %d: unexpected '%s'" % (lineno, tail))
    args = []
    for a in split_top(args_text):
        default = None
        if "=" in a:
            a, default = a.split("=", 1)
            a, default = a.strip(), default.strip()
        role = None
        rm = re.match(r"(\w+)\s*:(?!:)\s*(.+)$", a)
        if rm:
            role, a = rm.group(1), rm.group(2).strip()
        args.append(Arg(alias_kind(a), default, role))
    return name, args, result or "none", op, flags


def alias_kind(kind):
    """Spells the short argument kinds in the forms they stand for."""
    nonnil = kind.endswith("!")
    k = kind[:-1].strip() if nonnil else kind
    if k == "string&":
        return "inoutref string" + ("!" if nonnil else "")
    if k == "cstring":
        return "cstr!"
    return kind


def parse(text):
    mod = Module()
    stack = []          # open class / submodule contexts
    chunk = None
    for lineno, raw in enumerate(text.splitlines(), 1):
        if chunk is not None:
            if raw.strip() == "endchunk":
                target(mod, stack).append(chunk)
                chunk = None
            else:
                chunk.text += raw + "\n"
            continue
        line = strip_comment(raw).strip()
        if not line:
            continue
        word, _, rest = line.partition(" ")
        rest = rest.strip()
        cls = stack[-1] if stack and stack[-1].what == "class" else None
        if word == "module":
            mod.name = rest
        elif word == "open":
            mod.open = rest
        elif word == "entry":
            mod.entry = rest
        elif word == "typesfn":
            mod.typesfn = rest
        elif word == "prefix":
            mod.prefix = rest
        elif word == "numbers":
            if rest != "float":
                raise BindError("line %d: numbers float" % lineno)
            mod.numbers = rest
        elif word == "offsetcheck":
            mod.offsetcheck = True
        elif word == "catch":
            mod.catches.append(rest)
        elif word == "include":
            mod.includes.append(rest)
        elif word == "type":
            parts = rest.split()
            if len(parts) < 2 or parts[1] not in ("object", "record", "plain", "none"):
                raise BindError("line %d: type NAME KIND [CXXTYPE] [nomap]" % lineno)
            cxx = parts[2] if len(parts) > 2 and parts[2] not in ("nomap", "noreg") else None
            t = UserType(parts[0], parts[1], cxx, cxx is not None and "nomap" not in parts)
            t.noreg = "noreg" in parts
            if t.name not in mod.types:
                mod.type_order.append(t.name)
            mod.types[t.name] = t
        elif word == "enum":
            parts = rest.split()
            if len(parts) == 2 and parts[1] == "any":
                mod.enums[parts[0]] = None
            elif len(parts) == 3:
                mod.enums[parts[0]] = (parts[1], parts[2])
            else:
                raise BindError("line %d: enum CXXTYPE FIRST LAST|any" % lineno)
        elif word == "const":
            name, value = rest.split(None, 1)
            target(mod, stack).append(Row(what="const", name=name, value=value))
        elif word == "hand":
            parts = rest.split(None, 3)
            if len(parts) < 2 or len(parts) == 3 or (len(parts) == 4 and parts[2] not in HAND_KINDS):
                raise BindError("line %d: hand LUANAME CFUNC [method|static|new|global (ARGS) [-> RESULT]]"
                                % lineno)
            row = Row(what="hand", name=parts[0], func=parts[1], lineno=lineno, declared=None)
            if len(parts) == 4:
                # The declaration is read by the reference writer only.
                _, args, result, _, _ = parse_signature(parts[0] + " " + parts[3], lineno)
                row.declared = Row(what=parts[2], name=parts[0], args=args, result=result, lineno=lineno)
            target(mod, stack).append(row)
        elif word == "chunk":
            chunk = Row(what="chunk", name=rest, text="")
        elif word == "class":
            m = re.match(r"(\S+)\s*(?::\s*(\S+))?(.*)$", rest)
            lname, base, opts = m.group(1), m.group(2) or "", m.group(3).split()
            utype = lname
            collector = False
            held = None
            orphan = None
            for o in opts:
                if o.startswith("usertype="):
                    utype = o.split("=", 1)[1]
                elif o.startswith("held="):
                    held = o.split("=", 1)[1]
                elif o.startswith("orphan="):
                    orphan = o.split("=", 1)[1]
                elif o == "collector":
                    collector = True
                else:
                    raise BindError("line %d: unknown class option %s" % (lineno, o))
            if utype not in mod.types:
                raise BindError("line %d: class %s needs a 'type %s' line" % (lineno, lname, utype))
            if held and mod.types[utype].kind != "plain":
                raise BindError("line %d: held= is for plain classes" % lineno)
            if orphan and not held:
                raise BindError("line %d: orphan= needs held=" % lineno)
            c = Row(what="class", lname=lname, utype=utype, base=base, collector=collector, held=held, orphan=orphan,
                    rows=[], sub=stack[-1].name if stack else None, lineno=lineno)
            target(mod, stack).append(c)
            stack.append(c)
        elif word == "submodule":
            s = Row(what="submodule", name=rest, rows=[])
            target(mod, stack).append(s)
            stack.append(s)
        elif word == "end":
            if not stack:
                raise BindError("line %d: 'end' without class" % lineno)
            stack.pop()
        elif word in ("method", "static", "global", "new"):
            if word == "new":
                name, args, result, op, flags = parse_signature("new " + rest, lineno)
            else:
                name, args, result, op, flags = parse_signature(rest, lineno)
            if word != "global" and not cls:
                raise BindError("line %d: %s outside a class" % (lineno, word))
            for f in flags:
                if f not in ROW_FLAGS:
                    raise BindError("line %d: unknown flag '%s'" % (lineno, f))
            if flags.get("count") and result != "lua":
                raise BindError("line %d: [count] needs the result 'lua'" % lineno)
            if word == "global" and cls:
                raise BindError("line %d: global inside a class" % lineno)
            scope = (cls.lname if cls else "") + "/" + (stack[-1].name if stack and not cls else "")
            key = (scope, name)
            n = mod.scope_counts.get(key, 0)
            mod.scope_counts[key] = n + 1
            target(mod, stack).append(Row(what=word, name=name, args=args, result=result, op=op,
                                          flags=flags, number=n, cls=cls, lineno=lineno))
        elif word == "delete":
            if not cls:
                raise BindError("line %d: delete outside a class" % lineno)
            dflags = {}
            dm = re.match(r"^\[(.*)\]$", rest.strip())
            if rest.strip() and not dm:
                raise BindError("line %d: expected delete [FLAGS]" % lineno)
            for f in split_top(dm.group(1)) if dm else []:
                k, _, v = f.partition("=")
                if k.strip() not in ("shared", "purge") or not v.strip():
                    raise BindError("line %d: unknown delete flag '%s'" % (lineno, f))
                dflags[k.strip()] = v.strip()
            if len(dflags) == 1:
                raise BindError("line %d: delete needs both shared= and purge=" % lineno)
            cls.rows.append(Row(what="delete", cls=cls, lineno=lineno, flags=dflags))
        elif word == "var":
            if not cls:
                raise BindError("line %d: var outside a class" % lineno)
            m = re.match(r"(\w+)\s+(.+?)(?:\s*=\s*(\S+))?((?:\s+(?:readonly|static))*)$", rest)
            if not m:
                raise BindError("line %d: var NAME KIND [= MEMBER] [readonly] [static]" % lineno)
            opts = m.group(4).split()
            cls.rows.append(Row(what="var", name=m.group(1), kind=m.group(2).strip(),
                                member=m.group(3) or m.group(1),
                                readonly="readonly" in opts or "static" in opts,
                                static="static" in opts, cls=cls, lineno=lineno))
        elif word == "cast":
            if not cls or not rest:
                raise BindError("line %d: cast TYPE inside a class" % lineno)
            cls.rows.append(Row(what="cast", type=rest, cls=cls, lineno=lineno))
        else:
            raise BindError("line %d: unknown statement '%s'" % (lineno, word))
    if stack:
        raise BindError("missing 'end'")
    if not mod.name:
        raise BindError("missing 'module'")
    mod.open = mod.open or "luab_%s_open" % mod.name
    return mod


def target(mod, stack):
    return stack[-1].rows if stack else mod.items


class Generator:
    def __init__(self, mod):
        self.mod = mod
        self.out = []
        self.reg = []
        self.uses_arrays = False
        self.uses_nilstrings = False
        self.casts = set()     # the C++ types of int(T) and uint(T) arguments
        self.emitted = {}      # (class, Lua name) -> the function of its last overload
        self.chains = {}       # (class, Lua name) -> [(row, function)] of its overloads so far

    # -- kinds -------------------------------------------------------------------------

    def utype(self, name, lineno):
        t = self.mod.types.get(name)
        if not t:
            raise BindError("line %d: unknown usertype '%s' (add a 'type' line)" % (lineno, name))
        return t

    def unbox(self, t, expr):
        if t.kind == "object":
            return "static_cast<%s*>(static_cast<lantern::CCObject*>(%s))" % (t.cxx, expr)
        return "static_cast<%s*>(%s)" % (t.cxx, expr)

    def boxptr(self, t, expr):
        if t.kind == "object":
            return "static_cast<lantern::CCObject*>(%s)" % expr
        return "(void*)(%s)" % expr

    def classify(self, kind, lineno):
        """-> dict(cat, ...) describing an argument kind."""
        nonnil = kind.endswith("!")
        if nonnil:
            kind = kind[:-1].strip()
        d = {"nonnil": nonnil}
        m = re.match(r"(inout|inoutref)\s+(.+)$", kind)
        if m:
            d.update(self.classify(m.group(2), lineno))
            d["inout"] = m.group(1)
            return d
        m = re.match(r"(int|uint)\((.+)\)$", kind)
        if m:
            d.update(cat="number", ctype=m.group(2), conv=NUMBER_KINDS[m.group(1)][1],
                     unsigned=m.group(1) == "uint", enum=self.mod.enums.get(m.group(2)))
            self.casts.add(m.group(2))
            return d
        if kind in NUMBER_KINDS:
            d.update(cat="number", ctype=NUMBER_KINDS[kind][0], conv=NUMBER_KINDS[kind][1],
                     unsigned=kind in UNSIGNED_KINDS)
            return d
        if kind in ("bool", "cstr", "string", "function", "table", "table?", "userdata"):
            d.update(cat=kind)
            return d
        if kind == "handler":
            d.update(cat="function", given=True)
            return d
        m = re.match(r"(\w+)\s*<\s*(\w+)\s*>$", kind)
        if m:
            t, e = self.utype(m.group(1), lineno), self.utype(m.group(2), lineno)
            if t.kind != "object" or e.kind != "object" or not e.cxx:
                raise BindError("line %d: %s needs object types" % (lineno, kind))
            d.update(cat="pointer", t=t, check=t.name, elem=e)
            return d
        const = kind.startswith("const ")
        base = kind[6:].strip() if const else kind
        suffix = ""
        if base.endswith("?") or base.endswith("&") or base.endswith("*"):
            suffix, base = base[-1], base[:-1].strip()
        t = self.utype(base, lineno)
        check = ("const " if const else "") + t.name
        if suffix == "?" or suffix == "*":
            d.update(cat="pointer", t=t, check=check)
        elif suffix == "&" or t.kind == "record":
            d.update(cat="value", t=t, check=check)
        else:
            d.update(cat="pointer", t=t, check=check)
        return d

    def check_expr(self, d, i, opt):
        cat = d["cat"]
        pre = []
        if cat == "function" and d["nonnil"]:
            return ["luabfix_isfunction(L, %d, \"LUA_FUNCTION\", 0, &err)" % i]
        if d["nonnil"]:
            exp = {"number": "number", "bool": "boolean", "cstr": "string", "string": "string"}
            pre.append("luab_isnotnil(L, %d, %s, &err)" % (i, cstr(exp.get(cat, d.get("check", cat)))))
        if cat == "number" and d.get("enum"):
            first, last = d["enum"]
            c = "luab_isenum(L, %d, %d, static_cast<int>(%s), static_cast<int>(%s), %s, &err)" % (
                i, opt, first, last, cstr(d["ctype"].split("::")[-1]))
        elif cat == "number":
            c = "luab_isnumber(L, %d, %d, &err)" % (i, opt)
        elif cat == "bool":
            c = "luab_isboolean(L, %d, %d, &err)" % (i, opt)
        elif cat in ("cstr", "string"):
            c = "luab_isstring(L, %d, %d, &err)" % (i, opt)
        elif cat == "pointer":
            c = "luab_isusertype(L, %d, %s, %d, &err)" % (i, cstr(d["check"]), opt)
            if i == 1:
                # The runtime refuses a released object from index 2 on; here 1 is no self.
                c += " && luab_islive(L, 1, &err)"
            if d.get("elem"):
                self.uses_arrays = True
                e = d["elem"]
                c += " && luab_isarrayof<%s>(L, %d, %s, &err)" % (e.cxx, i, cstr("%s of %s" % (d["t"].name, e.name)))
        elif cat == "value":
            c = "!luab_isvaluenil(L, %d, &err) && luab_isusertype(L, %d, %s, %d, &err)" % (
                i, i, cstr(d["check"]), opt)
        elif cat == "function":
            given = "luab_isgiven(L, %d, &err)" % i if d.get("given") else "!luab_isvaluenil(L, %d, &err)" % i
            c = "%s && luabfix_isfunction(L, %d, \"LUA_FUNCTION\", 0, &err)" % (given, i)
        elif cat == "table":
            c = "!luab_isvaluenil(L, %d, &err) && luabfix_istable(L, %d, \"LUA_TABLE\", %d, &err)" % (i, i, opt)
        elif cat == "table?":
            c = "luabfix_istable(L, %d, \"LUA_TABLE\", %d, &err)" % (i, opt)
        elif cat == "userdata":
            c = "luab_isuserdata(L, %d, %d, &err)" % (i, opt)
        else:
            raise BindError("kind %s" % cat)
        return pre + [c]

    def convert(self, d, i, default, var, luaname, lines, issued=()):
        """Appends the conversion of argument i into var; returns the expression passed on.
        issued: the variables of the handler ids converted before, released when this fails."""
        cat = d["cat"]
        if cat == "number":
            dv = "(double)(%s)" % default if default is not None else "0"
            read = "luab_tonumber(L, %d, %s)" % (i, dv)
            if self.mod.numbers == "float" and d["conv"] != "luab_num_float":
                read = "luab_num_float(%s)" % read
            lines.append("%s %s = static_cast<%s>(%s(%s));" % (d["ctype"], var, d["ctype"], d["conv"], read))
        elif cat == "bool":
            dv = "(%s) ? 1 : 0" % default if default is not None else "0"
            lines.append("bool %s = luab_toboolean(L, %d, %s) != 0;" % (var, i, dv))
        elif cat == "cstr":
            lines.append("const char* %s = luab_tostring(L, %d, %s);" % (var, i, default or "nullptr"))
        elif cat == "string":
            lines.append("std::string %s = luab_tocppstring(L, %d, %s);" % (var, i, default or "\"\""))
        elif cat == "pointer":
            t = d["t"]
            cx = t.cxx or "void"
            got = self.unbox(t, "luab_tousertype(L, %d, nullptr)" % i) if t.cxx else \
                "luab_tousertype(L, %d, nullptr)" % i
            if default is not None:
                lines.append("%s* %s = luab_present(L, %d) ? %s : (%s);" % (cx, var, i, got, default))
            else:
                lines.append("%s* %s = %s;" % (cx, var, got))
        elif cat == "value":
            t = d["t"]
            got = self.unbox(t, "luab_tousertype(L, %d, nullptr)" % i)
            if default is not None:
                lines.append("%s %s_def = (%s);" % (t.cxx, var, default))
                lines.append("%s* %s = luab_present(L, %d) ? %s : &%s_def;" % (t.cxx, var, i, got, var))
            else:
                lines.append("%s* %s = %s;" % (t.cxx, var, got))
            lines.append("if (!%s)" % var)
            lines.append("{")
            lines.append("    err.argIndex = %d;" % i)
            lines.append("    err.isArray = 0;")
            lines.append("    err.expected = \"value\";")
            lines += ["    luabfix_remove_function_by_refid(L, %s);" % h for h in issued]
            lines.append("    luab_error(L, %s, &err);" % cstr("#ferror in function '%s'." % luaname))
            lines.append("}")
            return "*" + var
        elif cat == "function":
            lines.append("int %s = luabfix_ref_function(L, %d, 0);" % (var, i))
        elif cat in ("table", "table?"):
            lines.append("int %s = luabfix_totable(L, %d, 0);" % (var, i))
        elif cat == "userdata":
            lines.append("void* %s = luab_touserdata(L, %d, %s);" % (var, i, default or "nullptr"))
        if d.get("inout") == "inout":
            return "&" + var
        return var

    def view_owner(self, t, owner, index):
        """Ties a view pushed on the stack top to the object or record it points into."""
        if t.kind == "object":
            return ["luab_keepview(L, -1, %s);" % self.boxptr(t, owner)]
        if t.kind == "record":
            return ["luab_keepowner(L, -1, %d);" % index]
        return []

    def push(self, result, expr, lineno):
        """-> (lines, count)."""
        r = result.strip()
        if r == "none":
            return ["%s;" % expr], 0
        if r == "lua":
            return ["%s;" % expr], 1
        if r == "userdata":
            return ["luab_pushuserdata(L, %s);" % expr], 1
        if r == "double" and self.mod.numbers == "float":
            return ["luab_pushnumber(L, static_cast<double>(luab_num_float(%s)));" % expr], 1
        if r in NUMBER_KINDS:
            return ["luab_pushnumber(L, static_cast<double>(%s));" % expr], 1
        if r == "bool":
            return ["luab_pushboolean(L, (%s) ? 1 : 0);" % expr], 1
        if r == "cstr":
            return ["luab_pushstring(L, %s);" % expr], 1
        if r == "string":
            return ["luab_pushstring(L, (%s).c_str());" % expr], 1
        m = re.match(r"(ref|ptr)\s+(const\s+)?(.+)$", r)
        if m:
            t = self.utype(m.group(3).strip(), lineno)
            name = (m.group(2) and "const " or "") + t.name
            if m.group(1) == "ref":
                p = "&(%s)" % expr
            else:
                p = expr
            if t.kind == "object":
                return ["luab_pushusertype(L, const_cast<lantern::CCObject*>("
                        "static_cast<const lantern::CCObject*>(%s)), %s);" % (p, cstr(name))], 1
            return ["luab_pushusertype(L, const_cast<void*>(static_cast<const void*>(%s)), %s);"
                    % (p, cstr(name))], 1
        const = r.startswith("const ")
        t = self.utype(r[6:].strip() if const else r, lineno)
        name = ("const " if const else "") + t.name
        if t.kind == "object":
            return ["%s* r = %s;" % (t.cxx, expr),
                    "luabfix_pushusertype_ccobject(L, r ? static_cast<int>(r->objectId) : -1, "
                    "r ? &r->scriptId : nullptr, r, %s);" % cstr(name)], 1
        if t.kind == "record":
            return ["luab_newrecord<%s>(L, %s, %s);" % (t.cxx, cstr(name), expr)], 1
        return ["luab_pushusertype(L, %s, %s);" % (self.boxptr(t, expr), cstr(name))], 1

    # -- functions ---------------------------------------------------------------------

    def prefix(self):
        return self.mod.prefix or self.mod.name

    def fname(self, row, luaname=None):
        if row.flags.get("fname"):
            return row.flags["fname"]
        cls = row.cls
        sub = ""
        luaname = luaname or row.name
        if cls is not None and cls.sub:
            sub = ident(cls.sub) + "_"
        if cls is None:
            return "luab_%s_%s%02d" % (self.prefix(), ident(luaname), row.number)
        return "luab_%s_%s%s_%s%02d" % (self.prefix(), sub, ident(cls.lname), ident(luaname), row.number)

    def emit_function(self, row, name, prev, local=False, dispatch=()):
        cls = row.cls
        t = self.mod.types[cls.utype] if cls else None
        form = row.what
        lineno = row.lineno
        first = 1 if form == "global" else 2
        if row.flags.get("init") and (form != "new" or t.kind != "object"):
            raise BindError("line %d: [init] needs a constructor of an object class" % lineno)
        checks = []
        if form == "method":
            checks.append("luab_isself(L, %s, &selfp, &err)" % cstr(
                ("const " if row.flags.get("const") else "") + t.name))
        elif form in ("static", "new"):
            checks.append("luab_isusertable(L, 1, %s, 0, &err)" % cstr(t.name))
        kinds = [self.classify(a.kind, lineno) for a in row.args]
        # All arguments given as numbers pass their checks at once: only self is tested.
        fast = None
        if self.all_numbers(row):
            fast = ["lua_gettop(L) == %d" % (first - 1 + len(kinds))]
            fast += ["lua_type(L, %d) == LUA_TNUMBER" % (first + k) for k in range(len(kinds))]
            fast += checks[:1]
        for k, (a, d) in enumerate(zip(row.args, kinds)):
            checks += self.check_expr(d, first + k, 1 if a.default is not None else 0)
        checks.append("luab_isnoobj(L, %d, &err)" % (first + len(row.args)))
        luaname = row.name
        body = []
        self_expr = None
        op = row.op
        member = None
        if op and op.startswith("."):
            m = re.match(r"^\.\s*([A-Za-z_]\w*)\s*\((.*)\)$", op, re.S)
            if not m:
                raise BindError("line %d: expected .NAME(ARGS)" % lineno)
            member, op = m.group(1), m.group(2)
        simple = member is None and (op is None or (re.match(r"^[A-Za-z_][\w:]*$", op) is not None
                                                    and op not in ("nullptr", "true", "false")))
        if row.flags.get("selfErrorUsesLuaName"):
            mname = row.name
        else:
            mname = row.flags.get("self") or member or (op if simple and op else row.name)
        classop = form == "static" or bool(row.flags.get("methodCallsStatic"))
        early = form == "method" and bool(row.flags.get("earlySelfCheck"))
        handlers = []

        def null_self_test():
            body.append("if (!self)")
            body.append("{")
            for h in handlers:
                body.append("    luabfix_remove_function_by_refid(L, %s);" % h)
            body.append("    luab_error(L, %s, nullptr);" % cstr("invalid 'self' in function '%s'" % mname))
            body.append("}")

        if form == "method":
            body.append("%s* self = %s;" % (t.cxx, self.unbox(t, "selfp")))
            self_expr = "self"
            if early:
                null_self_test()
        passed = []
        for k, (a, d) in enumerate(zip(row.args, kinds)):
            var = "a%d" % (first + k)
            passed.append(self.convert(d, first + k, a.default, var, luaname, body, handlers))
            if d["cat"] == "function":
                handlers.append(var)
        if form == "method" and not early:
            null_self_test()
        if row.flags.get("detaches"):
            # The operation deletes that instance: its Lua box must not keep the pointer.
            body.append("if (%s* gone = %s)" % (t.cxx, row.flags["detaches"]))
            body.append("{")
            body.append("    luab_pushusertype(L, %s, %s);" % (self.boxptr(t, "gone"), cstr(t.name)))
            body.append("    luab_detach(L, -1);")
            body.append("    lua_pop(L, 1);")
            body.append("}")
        if simple:
            m = op or (row.name if form != "new" else None)
            args = ", ".join(passed)
            if form == "method" and not classop:
                call = "self->%s(%s)" % (m, args)
            elif form in ("method", "static"):
                call = "%s::%s(%s)" % (t.cxx, m, args)
            elif form == "global":
                call = "%s(%s)" % (m, args)
            else:
                call = "new %s(%s)" % (t.cxx, args) if not op else "%s(%s)" % (op, args)
        else:
            call = op.replace("$self", self_expr or "nullptr").replace("$L", "L")
            for k in range(len(passed), 0, -1):
                call = call.replace("$%d" % k, passed[k - 1])
            if member is not None:
                if form == "new":
                    raise BindError("line %d: .NAME(ARGS) in a constructor" % lineno)
                target = "%s::" % t.cxx if classop else ("self->" if form == "method" else "")
                call = "%s%s(%s)" % (target, member, call)
        if row.flags.get("count"):
            if any(d.get("inout") for d in kinds):
                raise BindError("line %d: [count] with values given back" % lineno)
            # The operation pushed its results and answers how many.
            body.append("return %s;" % call)
            self.emit_body(name, prev, checks, body, luaname, row, fast, dispatch)
            return
        if form == "new":
            # The new instance is owned here until it is pushed, so a failing push frees it.
            if t.kind == "object":
                body.append("std::unique_ptr<%s, luabfix_autorelease_on_throw> r(%s);" % (t.cxx, call))
                if row.flags.get("init"):
                    init = row.flags["init"] if row.flags["init"] is not True else "init()"
                    body.append("if (!luab_runinit([&] { return r->%s; }))" % init)
                    body.append("    luab_error(L, %s, nullptr);" % cstr(
                        "error in function '%s': the %s could not be initialised" % (luaname, t.name)))
                body.append("luabfix_pushusertype_ccobject(L, static_cast<int>(r->objectId), &r->scriptId, "
                            "r.get(), %s);" % cstr(t.name))
                # The reference of an object made with new is the script's to release (one made
                # with new_local the collector releases unless the script does first).
                body.append("luab_addscriptref(L, r->objectId);")
            elif t.kind == "record" and local and simple and not op and not any(d.get("inout") for d in kinds):
                # A Lua-owned record: made in place, in its userdata when it can be.
                body.append("luab_newrecord<%s>(L, %s%s);" % (t.cxx, cstr(t.name),
                                                              "".join(", " + p for p in passed)))
                body.append("return 1;")
                self.emit_body(name, prev, checks, body, luaname, row, fast, dispatch)
                return
            else:
                body.append("std::unique_ptr<%s> r(%s);" % (t.cxx, call))
                body.append("luab_pushusertype(L, %s, %s);" % (self.boxptr(t, "r.get()"), cstr(t.name)))
            if local or getattr(row.cls, "orphan", None):
                body.append("luab_register_gc(L, lua_gettop(L));")
            else:
                # The script's to delete, or to give to the collector (luab.takeownership).
                body.append("luab_madeforscript(L, lua_gettop(L));")
            body.append("r.release();")
            count = 1
        else:
            lines, count = self.push(row.result, call, lineno)
            if row.flags.get("owned"):
                if not lines[0].startswith("%s* r = " % (self.utype(row.result.strip(), lineno).cxx or "-")):
                    raise BindError("line %d: [owned] needs an object result" % lineno)
                # The operation hands its caller a reference: the script's to release.
                lines.append("if (r)")
                lines.append("    luab_addscriptref(L, r->objectId);")
            if form == "method" and re.match(r"ref\s", row.result.strip()):
                lines += self.view_owner(t, "self", 1)
            if len(lines) > 1:
                body.append("{")
                body += ["    " + x for x in lines]
                body.append("}")
            else:
                body += lines
        for k, d in enumerate(kinds):
            if d.get("inout"):
                v = "a%d" % (first + k)
                if d["cat"] == "number":
                    body.append("luab_pushnumber(L, static_cast<double>(%s));" % v)
                elif d["cat"] == "bool":
                    body.append("luab_pushboolean(L, %s ? 1 : 0);" % v)
                elif d["cat"] == "string":
                    body.append("luab_pushstring(L, %s.c_str());" % v)
                count += 1
        body.append("return %d;" % count)
        self.emit_body(name, prev, checks, body, luaname, row, fast, dispatch)

    def emit_body(self, name, prev, checks, body, luaname, row, fast=None, dispatch=()):
        if prev and row.what == "method":
            # A failing overload only passes the call on, so its cheap argument checks go
            # before the self check the next overload repeats.
            checks = checks[1:] + checks[:1]
        o = self.out
        first = 1 if row.what == "global" else 2
        dispatchlines = []
        for count, target in dispatch:
            # Numbers that only an earlier overload takes go to it directly, past its own test
            # of them.
            dispatchlines.append("    if (" + " && ".join(
                ["lua_gettop(L) == %d" % (first - 1 + count)] +
                ["lua_type(L, %d) == LUA_TNUMBER" % (first + k) for k in range(count)]) + ")")
            dispatchlines.append("        return %s_run(L, true);" % target)
        if fast:
            # All numbers given: `numbers` says the arguments passed (the test of NAME below, or
            # of a later overload's dispatch), and only the self test is left.
            guard = fast[:1 + len(row.args)]
            rest = fast[1 + len(row.args):]
            o.append("static int %s_run(lua_State* L, bool numbers)" % name)
        else:
            o.append("static int %s(lua_State* L)" % name)
        o.append("{")
        if not fast:
            o += dispatchlines
        o.append("    luab_CheckError err;")
        if row.what == "method":
            o.append("    void* selfp = nullptr;  // set by the self check")
        if fast:
            o.append("    if ((" + " && ".join(["numbers"] + rest) + ")")
            o.append("        || (" + ("\n            && ".join(checks)) + "))")
        else:
            o.append("    if (" + ("\n        && ".join(checks)) + ")")
        o.append("    {")
        nilstrings = self.nil_strings(row, first)
        if self.mod.catches or nilstrings:
            # The message is pushed inside the handler and raised once no C++ object is live.
            if self.mod.catches:
                o.append("        bool thrown = false;")
            if nilstrings:
                self.uses_nilstrings = True
                o.append("        int nilstring = 0;")
            o.append("        try")
            o.append("        {")
            o += ["            " + x for x in body]
            o.append("        }")
            for c in self.mod.catches:
                o.append("        catch (const %s& e)" % c)
                o.append("        {")
                o.append("            lua_pushstring(L, e.what());")
                o.append("            thrown = true;")
                o.append("        }")
            if nilstrings:
                # The engine building a string from a null pointer: the nil argument is refused.
                o.append("        catch (const std::logic_error&)")
                o.append("        {")
                o.append("            static const int strings[] = {%s};" % ", ".join(str(i) for i in nilstrings))
                o.append("            nilstring = luab_nilstring(L, strings, %d);" % len(nilstrings))
                o.append("            if (!nilstring)")
                o.append("                throw;")
                o.append("        }")
            if self.mod.catches:
                o.append("        if (thrown)")
                o.append("            return lua_error(L);")
            if nilstrings:
                o.append("        if (nilstring)")
                o.append("            luab_stringerror(L, nilstring, %s);" % cstr("#ferror in function '%s'." % luaname))
        else:
            o += ["        " + x for x in body]
        o.append("    }")
        if prev:
            o.append("    return %s(L);" % prev)
        else:
            o.append("    luab_error(L, %s, &err);" % cstr("#ferror in function '%s'." % luaname))
            o.append("    return 0;")
        o.append("}")
        o.append("")
        if fast:
            o.append("static int %s(lua_State* L)" % name)
            o.append("{")
            o += dispatchlines
            o.append("    return %s_run(L, %s);" % (name, " && ".join(guard)))
            o.append("}")
            o.append("")

    def nil_strings(self, row, first):
        """The indices of the row's string arguments that reach the engine as null for nil."""
        out = []
        for k, a in enumerate(getattr(row, "args", None) or []):
            d = self.classify(a.kind, row.lineno)
            if d["cat"] == "cstr" and not d["nonnil"] and not d.get("inout") and a.default in (None, "nullptr"):
                out.append(first + k)
        return out

    def emit_delete(self, row):
        cls = row.cls
        t = self.mod.types[cls.utype]
        name = "luab_%s_%s%s_delete00" % (self.prefix(), (ident(cls.sub) + "_") if cls.sub else "",
                                          ident(cls.lname))
        o = self.out
        o.append("static int %s(lua_State* L)" % name)
        o.append("{")
        o.append("    luab_CheckError err;")
        o.append("    if (luab_isusertype(L, 1, %s, 0, &err) && luab_isnoobj(L, 2, &err))" % cstr(t.name))
        o.append("    {")
        o.append("        %s* self = %s;" % (t.cxx, self.unbox(t, "luab_tousertype(L, 1, nullptr)")))
        o.append("        if (!self)")
        o.append("            luab_error(L, \"invalid 'self' in function 'delete'\", nullptr);")
        if row.flags.get("shared"):
            # Deleting the shared instance ends it the way the class does.
            o.append("        if (self == %s)" % row.flags["shared"])
            o.append("        {")
            if t.kind != "object":
                o.append("            luab_detach(L, 1);")
            o.append("            %s;" % row.flags["purge"])
            o.append("            return 0;")
            o.append("        }")
        if t.kind == "object":
            # Destroying an object that something else still holds would leave it dangling: its
            # one reference must be the script's (a node's camera has one, its node's).
            o.append("        if (self->retainCount() != 1 || self->pendingAutoreleaseCount() != 0 ||")
            o.append("            !luab_hasscriptref(L, self->objectId))")
            o.append("            luab_error(L, \"object still in use in function 'delete'\", nullptr);")
            o.append("        luab_forgetscriptrefs(L, self->objectId);")
            o.append("        luabfix_remove_ccobject_by_refid(L, self->scriptId);")
            o.append("        self->release();")
        else:
            # A view into another value (a record's field) is part of its owner.
            o.append("        if (luab_ispart(L, 1))")
            o.append("            luab_error(L, \"object still in use in function 'delete'\", nullptr);")
            if getattr(cls, "held", None):
                # Deleting what an engine owner holds would leave the owner a dangling pointer.
                o.append("        if (%s(self))" % cls.held)
                o.append("            luab_error(L, \"object still in use in function 'delete'\", nullptr);")
            o.append("        const int held = luab_isinlinerecord(L, 1);  // the value lives in its userdata")
            o.append("        luab_detach(L, 1);")
            o.append("        if (!held)")
            o.append("            delete self;")
        o.append("        return 0;")
        o.append("    }")
        o.append("    luab_error(L, \"#ferror in function 'delete'.\", &err);")
        o.append("    return 0;")
        o.append("}")
        o.append("")
        return name

    def emit_collector(self, cls):
        t = self.mod.types[cls.utype]
        name = "luab_collect_%s" % ident(cls.lname)
        o = self.out
        # The runtime empties the collected box before it hands the object on.
        o.append("static void %s(lua_State* L, void* object)" % name)
        o.append("{")
        o.append("    %s* self = %s;" % (t.cxx, self.unbox(t, "object")))
        ind = "    "
        if getattr(cls, "held", None):
            # An instance an engine owner holds goes with its owner.
            o.append("    if (!%s(self))" % cls.held)
            ind = "        "
        if t.kind == "object":
            o.append(ind + "self->release();")
        else:
            o.append(ind + "delete self;")
        if getattr(cls, "orphan", None):
            # The script gave it up: freed once its owner lets go.
            o.append("    else")
            o.append("        %s(L, self);" % cls.orphan)
        o.append("}")
        o.append("")
        return name

    def accessorself(self, t):
        """An accessor's self: an object of the type, const or not, else null (the lookup that
        reached the accessor went by a metatable, which a script can replace)."""
        name = t.name if t.name.startswith("const ") else "const " + t.name
        return "luab_toself(L, %s)" % cstr(name)

    def emit_var(self, row):
        cls = row.cls
        t = self.mod.types[cls.utype]
        d = self.var_kind(row)
        suffix = ("unsigned_" if d.get("unsigned") else "") + ident(row.name) + ("_ptr" if d["cat"] == "ptrfield" else "")
        getter = "luab_get_%s_%s" % (ident(cls.lname), suffix)
        setter = "luab_set_%s_%s" % (ident(cls.lname), suffix)
        selfmsg = cstr("invalid 'self' in accessing variable '%s'" % row.name)
        static = getattr(row, "static", False)
        member = ("%s::%s" if static else "self->%s") % ((t.cxx, row.member) if static else row.member)
        o = self.out
        o.append("static int %s(lua_State* L)" % getter)
        o.append("{")
        if not static:
            o.append("    %s* self = %s;" % (t.cxx, self.unbox(t, self.accessorself(t))))
            o.append("    if (!self)")
            o.append("        luab_error(L, %s, nullptr);" % selfmsg)
        cat = d["cat"]
        if cat == "number":
            o.append("    luab_pushnumber(L, static_cast<double>(%s));" % member)
        elif cat == "bool":
            o.append("    luab_pushboolean(L, %s ? 1 : 0);" % member)
        elif cat == "string":
            o.append("    luab_pushstring(L, %s.c_str());" % member)
        elif cat == "cstr":
            o.append("    luab_pushstring(L, %s);" % member)
        elif cat == "value" and static:
            o.append("    luab_pushusertype(L, (void*)&%s, %s);" % (member, cstr(d["t"].name)))
        elif cat == "value":
            o.append("    luab_pushusertype(L, (void*)&%s, %s);" % (member, cstr(d["t"].name)))
            o.append("    luab_keepowner(L, -1, 1);")
            if t.kind == "object":
                o += ["    " + x for x in self.view_owner(t, "self", 1)]
            elif t.kind == "plain":
                # An engine-owned instance may be detached when it dies; its views go with it.
                o.append("    luab_keepview(L, -1, %s);" % self.boxptr(t, "self"))
        elif cat == "ptrfield":
            o.append("    luab_pushusertype(L, %s, %s);" % (self.boxptr(d["t"], member), cstr(d["t"].name)))
        o.append("    return 1;")
        o.append("}")
        o.append("")
        if row.readonly or cat == "cstr":
            return getter, None
        o.append("static int %s(lua_State* L)" % setter)
        o.append("{")
        o.append("    luab_CheckError err;")
        o.append("    %s* self = %s;" % (t.cxx, self.unbox(t, self.accessorself(t))))
        o.append("    if (!self)")
        o.append("        luab_error(L, %s, nullptr);" % selfmsg)
        if cat == "ptrfield":
            chk = "luab_isusertype(L, 2, %s, 0, &err)" % cstr(d["t"].name)
        else:
            chk = " && ".join(self.check_expr(d, 2, 0))
        o.append("    if (!(%s))" % chk)
        o.append("        luab_error(L, \"#vinvalid type in variable assignment.\", &err);")
        if cat == "number":
            o.append("    %s = static_cast<%s>(%s(luab_tonumber(L, 2, 0)));" % (member, d["ctype"], d["conv"]))
        elif cat == "bool":
            o.append("    %s = luab_toboolean(L, 2, 0) != 0;" % member)
        elif cat == "string":
            o.append("    %s = luab_tocppstring(L, 2, \"\");" % member)
        elif cat == "value":
            o.append("    %s* v = %s;" % (d["t"].cxx, self.unbox(d["t"], "luab_tousertype(L, 2, nullptr)")))
            o.append("    if (!v)")
            o.append("    {")
            o.append("        err.argIndex = 2;")
            o.append("        err.isArray = 0;")
            o.append("        err.expected = \"value\";")
            o.append("        luab_error(L, \"#vinvalid type in variable assignment.\", &err);")
            o.append("    }")
            o.append("    %s = *v;" % member)
        elif cat == "ptrfield":
            o.append("    %s = %s;" % (member, self.unbox(d["t"], "luab_tousertype(L, 2, nullptr)")))
        o.append("    return 0;")
        o.append("}")
        o.append("")
        return getter, setter

    def emit_cast(self, row):
        """The read-only accessor that hands self on as its further base TYPE (plain push)."""
        cls = row.cls
        t = self.mod.types[cls.utype]
        b = self.utype(row.type, row.lineno)
        if not b.cxx or not t.cxx:
            raise BindError("line %d: cast needs C++ types" % row.lineno)
        var = "__%s__" % b.name.replace("::", "__")
        getter = "luab_get_%s_%s" % (ident(cls.lname), ident(var))
        o = self.out
        o.append("static int %s(lua_State* L)" % getter)
        o.append("{")
        o.append("    %s* self = %s;" % (t.cxx, self.unbox(t, self.accessorself(t))))
        o.append("    if (!self)")
        o.append("        luab_error(L, %s, nullptr);" % cstr("invalid 'self' in accessing variable '%s'" % var))
        o.append("    luab_pushusertype(L, %s, %s);" % (self.boxptr(b, "static_cast<%s*>(self)" % b.cxx),
                                                        cstr(b.name)))
        o.append("    return 1;")
        o.append("}")
        o.append("")
        return var, getter

    def var_kind(self, row):
        k = row.kind.strip()
        if k.endswith("*"):
            t = self.utype(k[:-1].strip(), row.lineno)
            return {"cat": "ptrfield", "t": t, "nonnil": False}
        if k == "string":
            return {"cat": "string", "nonnil": False}
        d = self.classify(k, row.lineno)
        if d["cat"] == "pointer":
            d["cat"] = "ptrfield"
        return d

    # -- module ------------------------------------------------------------------------

    def generate(self):
        mod = self.mod
        self.reg.append("    luab_open(L);")
        self.reg.append("    %s(L);" % mod.typesfn)
        self.reg.append("    luab_module(L, nullptr, 0);")
        self.reg.append("    luab_beginmodule(L, nullptr);")
        externs = []
        self.walk(mod.items, "    ", externs)
        self.reg.append("    luab_endmodule(L);")

        head = ["// Generated by scripting/lua/generator/bindgen.py from the %s declaration table." % mod.name,
                "// Do not edit.", "",
                "#include \"luab_%s.h\"" % mod.name, "",
                "#include <memory>", "#include <string>", "#include <type_traits>", "#include <typeinfo>", ""]
        if mod.catches or self.uses_nilstrings:
            head[-1:-1] = ["#include <stdexcept>"]
        head += ["#include \"%s\"" % i for i in mod.includes]
        head += ["#include \"cocoa/CCObject.h\"",
                 "#include \"scripting/lua/lantern_support/luab_fix.h\""]
        if self.uses_arrays:
            head.append("#include \"scripting/lua/lantern_support/luab_array.h\"")
        head += ["#include \"scripting/lua/luab/luab_gen.h\"", "",
                 "using namespace lantern;", ""]
        head += externs
        if externs:
            head.append("")
        types = ["static void %s(lua_State* L)" % mod.typesfn, "{"]
        for n in mod.type_order:
            t = mod.types[n]
            if getattr(t, "noreg", False):
                continue
            types.append("    luab_usertype(L, %s);" % cstr(t.name))
            if t.kind == "object":
                types.append("    luab_objecttype(L, %s);" % cstr(t.name))
            if t.mapped and t.kind != "none":
                types.append("    luabfix_add_type_mapping(typeid(%s), %s);" % (t.cxx, cstr(t.name)))
        types += ["}", ""]
        for cx in sorted(self.casts):
            if cx not in mod.enums:
                # A number cast to an enumeration must be bounded by the enumeration's values.
                types.append("static_assert(!std::is_enum<%s>::value, %s);" % (
                    cx, cstr("%s: give the enumeration an 'enum' line" % cx)))
        if self.casts:
            types.append("")
        tail = ["int %s(lua_State* L)" % mod.open, "{"] + self.reg + ["    return 1;", "}", ""]
        if mod.entry:
            tail += ["int %s(lua_State* L)" % mod.entry, "{", "    return %s(L);" % mod.open, "}", ""]
        cpp = "\n".join(head + self.out + types + tail)
        guard = "LANTERN_GENERATED_LUAB_%s_H" % ident(mod.name).upper()
        hdr = ["// Generated by scripting/lua/generator/bindgen.py. Do not edit.",
               "#ifndef " + guard, "#define " + guard, "", "#include <lua.hpp>", "",
               "/** Registers the %s binding module into the state; returns 1. */" % mod.name,
               "int %s(lua_State* L);" % mod.open]
        if mod.entry:
            hdr.append("int %s(lua_State* L);" % mod.entry)
        hdr += ["", "#endif", ""]
        return cpp, "\n".join(hdr)

    def walk(self, items, ind, externs):
        reg = self.reg
        for it in items:
            if it.what == "const":
                reg.append("%sluab_constant(L, %s, %s);" % (ind, cstr(it.name), it.value))
            elif it.what == "hand":
                externs.append("int %s(lua_State* L);" % it.func)
                reg.append("%sluab_function(L, %s, %s);" % (ind, cstr(it.name), it.func))
            elif it.what == "chunk":
                self.chunks = getattr(self, "chunks", 0) + 1
                var = "luab_chunk_%d" % self.chunks
                self.out.append("static const char %s[] = %s;" % (var, cstr(it.text).replace("\n", "\\n")))
                self.out.append("")
                reg.append("%s{" % ind)
                reg.append("%s    int top = lua_gettop(L);" % ind)
                reg.append("%s    luab_dobuffer(L, %s, sizeof(%s) - 1, %s);" % (ind, var, var, cstr(it.name)))
                reg.append("%s    lua_settop(L, top);" % ind)
                reg.append("%s}" % ind)
            elif it.what == "global":
                self.emit_overload(it, it.name, ind)
            elif it.what == "submodule":
                reg.append("%sluab_module(L, %s, 0);" % (ind, cstr(it.name)))
                reg.append("%sluab_beginmodule(L, %s);" % (ind, cstr(it.name)))
                self.walk(it.rows, ind + "    ", externs)
                reg.append("%sluab_endmodule(L);" % ind)
            elif it.what == "class":
                self.emit_class(it, ind, externs)

    def emit_overload(self, row, luaname, ind):
        name = self.fname(row)
        key = (id(row.cls), luaname)
        prev = self.emitted.get(key) if row.number > 0 else None
        self.emitted[key] = name
        chain = self.chains.setdefault(key, [])
        if row.number == 0:
            del chain[:]
        chain.append((row, name))
        self.emit_function(row, name, prev, dispatch=self.number_dispatch(chain))
        self.reg.append("%sluab_function(L, %s, %s);" % (ind, cstr(luaname), name))

    # -- number-only calls -------------------------------------------------------------

    REJECT_NUMBERS = ("pointer", "value", "bool", "function", "table", "table?", "userdata")

    def all_numbers(self, row):
        """The kinds of a row whose arguments are all plain numbers (none given back), else None."""
        kinds = [self.classify(a.kind, row.lineno) for a in row.args]
        if kinds and all(d["cat"] == "number" and not d.get("inout") and not d.get("enum") for d in kinds):
            return kinds
        return None

    def rejects_numbers(self, row, count):
        """Does the overload's check surely fail for `count` number arguments?"""
        if count > len(row.args):
            return True
        for k, a in enumerate(row.args):
            if k >= count:
                if a.default is None:
                    return True
            elif self.classify(a.kind, row.lineno)["cat"] in self.REJECT_NUMBERS:
                return True
        return False

    def number_dispatch(self, chain):
        """-> [(count, function)]: calls with `count` numbers that only an earlier all-number
        overload of the chain (tried last→first) takes, so the ones between can be skipped."""
        out = []
        for j, (row, name) in enumerate(chain[:-1]):
            if not self.all_numbers(row):
                continue
            count = len(row.args)
            if any(not self.rejects_numbers(r, count) for r, _ in chain[j + 1:]):
                continue
            out.append((count, name))
        return out

    def emit_class(self, cls, ind, externs):
        t = self.mod.types[cls.utype]
        if cls.base:
            self.utype(cls.base, cls.lineno)
        if self.mod.offsetcheck and cls.base:
            b = self.mod.types[cls.base]
            if t.cxx and b.cxx and t.kind != "none" and b.kind != "none":
                # Boxes hold the object's address as void*, read back as any class of the chain.
                self.out.append("static_assert(luab_base_at_zero<%s, %s>(), %s);" % (
                    t.cxx, b.cxx, cstr("%s: the Lua base %s must sit at offset 0" % (cls.lname, cls.base))))
                self.out.append("")
        col = self.emit_collector(cls) if cls.collector else "nullptr"
        reg = self.reg
        reg.append("%sluab_cclass(L, %s, %s, %s, %s);" % (ind, cstr(cls.lname), cstr(t.name), cstr(cls.base), col))
        reg.append("%sluab_beginmodule(L, %s);" % (ind, cstr(cls.lname)))
        inner = ind + "    "
        ctors = []
        for row in cls.rows:
            if row.what == "new":
                ctors.append(row)
                continue
            if ctors:
                self.emit_ctors(ctors, inner)
                ctors = []
            if row.what in ("method", "static"):
                self.emit_overload(row, row.name, inner)
            elif row.what == "delete":
                reg.append("%sluab_function(L, \"delete\", %s);" % (inner, self.emit_delete(row)))
            elif row.what == "var":
                g, s = self.emit_var(row)
                reg.append("%sluab_variable(L, %s, %s, %s);" % (inner, cstr(row.name), g, s or "nullptr"))
            elif row.what == "cast":
                v, g = self.emit_cast(row)
                reg.append("%sluab_variable(L, %s, %s, nullptr);" % (inner, cstr(v), g))
            elif row.what == "const":
                reg.append("%sluab_constant(L, %s, %s);" % (inner, cstr(row.name), row.value))
            elif row.what == "hand":
                externs.append("int %s(lua_State* L);" % row.func)
                reg.append("%sluab_function(L, %s, %s);" % (inner, cstr(row.name), row.func))
        if ctors:
            self.emit_ctors(ctors, inner)
        reg.append("%sluab_endmodule(L);" % ind)

    def emit_ctors(self, ctors, ind):
        names = []
        for row in ctors:
            name = self.fname(row)
            prev = name[:-2] + "%02d" % (row.number - 1) if row.number else None
            chain = self.chains.setdefault((id(row.cls), ".new"), [])
            if row.number == 0:
                del chain[:]
            chain.append((row, name))
            dispatch = self.number_dispatch(chain)
            self.emit_function(row, name, prev, dispatch=dispatch)
            self.emit_function(row, name + "_local", prev + "_local" if prev else None, local=True,
                               dispatch=[(c, f + "_local") for c, f in dispatch])
            names.append(name)
        for n in names:
            self.reg.append("%sluab_function(L, \"new\", %s);" % (ind, n))
        for n in names:
            self.reg.append("%sluab_function(L, \"new_local\", %s_local);" % (ind, n))
        for n in names:
            self.reg.append("%sluab_function(L, \".call\", %s_local);" % (ind, n))


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path) as f:
            if f.read() == text:
                return
    with open(path, "w") as f:
        f.write(text)


def expand_imports(path, origins, seen=()):
    """The text of a table with its imports read in; origins gets (file, line) per line."""
    if os.path.abspath(path) in seen:
        raise BindError("%s imports itself" % path)
    seen = seen + (os.path.abspath(path),)
    with open(path) as f:
        lines = f.read().splitlines()
    out = []
    in_chunk = False
    for lineno, raw in enumerate(lines, 1):
        words = strip_comment(raw).split()
        if in_chunk:
            in_chunk = raw.strip() != "endchunk"
        elif words and words[0] == "chunk":
            in_chunk = True
        elif len(words) == 2 and words[0] == "import":
            sub = os.path.join(os.path.dirname(path), words[1])
            if not os.path.isfile(sub):
                raise BindError("%s:%d: no table file %s" % (path, lineno, words[1]))
            out.extend(expand_imports(sub, origins, seen))
            continue
        out.append(raw)
        origins.append((path, lineno))
    return out


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: bindgen.py TABLE.bind OUTDIR\n")
        return 2
    origins = []
    try:
        text = "\n".join(expand_imports(argv[1], origins)) + "\n"
        mod = parse(text)
        cpp, hdr = Generator(mod).generate()
    except BindError as e:
        msg = str(e)
        m = re.match(r"line (\d+): (.*)$", msg, re.S)
        if m and 0 < int(m.group(1)) <= len(origins):
            where = origins[int(m.group(1)) - 1]
            msg = "%s:%d: %s" % (where[0], where[1], m.group(2))
        else:
            msg = "%s: %s" % (argv[1], msg)
        sys.stderr.write(msg + "\n")
        return 1
    os.makedirs(argv[2], exist_ok=True)
    write_if_changed(os.path.join(argv[2], "luab_%s.cpp" % mod.name), cpp)
    write_if_changed(os.path.join(argv[2], "luab_%s.h" % mod.name), hdr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
