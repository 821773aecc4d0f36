#!/usr/bin/env python3
"""Refuses a raw member pointer to an engine object whose kind is not written at the member.

    check_members.py SOURCE_ROOT ALLOW_LIST

A stored pointer from one engine object to another is owning or weak (docs/developing.md,
"Object lifetime", rule 1). A raw member pointer of a class a script can reach says which at the
end of its line: `// owning`, `// back-pointer: cleared by X` (X lets go when the pointee is
removed or ends), or `// weak: why` (why nothing the pointer reads can end first). The check reads
every class and struct body in the folders of the classes a script reaches and looks at each
member (not a function, not static) of pointer type to a `CC...` class, to a reference-counted
class of those folders (one that derives from CCObject) or to one of BoneKit's plain objects a
script reaches (Object, DBObject, Animation and their kinds). The same holds for a member a
property macro declares (CC_SYNTHESIZE*, CC_PROPERTY*) with such a pointer type, and for a
container member (any template) whose arguments hold such a pointer: each says its kind at its
line. An owning reference from one reference-counted object (a class deriving from CCObject) to
another is a CCOwned<T> (CC_SYNTHESIZE_OWNED for a property), which needs no mark and which the
ownership walk follows: a raw pointer or a property macro's pointer of such a type marked
`// owning` in such a class is refused. So is one in a plain class that a reference-counted object
owns (a member of that class, by value, in a container or through a pointer marked owning, and
what such a plain object owns in turn): the walk follows it as its owner's member, a CCOwned
declared with the owner, the plain object a member of it.
ALLOW_LIST holds "path: Class::member  why" lines for the few that need no mark and the owning raw
members not moved to CCOwned yet.
"""
import bisect
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_creates import run  # noqa: E402

DIRS = ("lantern", "extensions", "external/extra", "external/chipmunk/lantern_support", "LanternAudio",
        "scripting/lua/lantern_support")
SKIP = ("lantern/platform/linux/gl",)
ENDINGS = (".h", ".cpp", ".inl")
MARK = re.compile(r"//\s*(owning\b|back-pointer: cleared by \S|weak: \S)")
OWNING = re.compile(r"//\s*owning\b")
HEAD = re.compile(r"\b(class|struct|union)\s+(?:[A-Z_]+_DLL\s+)?(\w+)?[^;(){}]*$")
BASES = re.compile(r"\b(?:class|struct)\s+(?:[A-Z_]+_DLL\s+)?(\w+)\s*(?:final\s*)?:([^{;]*)\{")
PROPERTY = re.compile(r"\b(CC_SYNTHESIZE\w*|CC_PROPERTY\w*)\s*\(\s*(?:const\s+)?(?:\w+::)*(\w+)\s*\*\s*(?:const\s*)?,"
                      r"\s*(\w+)")
# Templates that are no raw pointer: the typed references and the callables.
WRAPPERS = ("CCWeakRef", "CCOwned", "CCOwnedPart", "CCScopedRef", "ObjectWeakRef", "function", "CCObjectHold")
CONTAINER = re.compile(r"^(?:mutable\s+)?(?:const\s+)?(?:\w+::)*(\w+)\s*<(.*)>\s*(?:const\s+)?(\w+)\s*"
                       r"(?:\[[^\]]*\])?\s*(?:=[^;]*|\{[^;]*\})?;$")
POINTER = re.compile(r"(?:\w+::)*(\w+)\s*(?:const\s*)?\*")
MEMBER = re.compile(r"^\s*(?:mutable\s+)?(?:const\s+)?(?:(?:[\w]+::)*)(\w+)\s*(?:const\s*)?\*\s*(?:const\s+)?"
                    r"(\w+(?:\s*,\s*\*?\s*\w+)*)\s*(?:\[[^\]]*\])?\s*(?:=[^;]*|\{[^;]*\})?;")


def files(root):
    for top in DIRS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            rel_folder = os.path.relpath(folder, root)
            if rel_folder.startswith(SKIP):
                continue
            for name in sorted(names):
                if name.endswith(ENDINGS):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        yield os.path.relpath(path, root), f.read()


def strip(text):
    """The text with comments, strings and preprocessor lines blanked, line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
        elif c == "#" and (i == 0 or text[i - 1] == "\n"):
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                    break
                if text[k - 1] != "\\":
                    break
                j = k + 1
            out.append(re.sub(r"[^\n]", " ", text[i:k]))
            i = k
        else:
            out.append(c)
            i += 1
    return "".join(out)


ROOTS = ("CCObject", "Object", "DBObject", "Animation", "AnimationState", "TimelineState")


def counted(sources, roots=ROOTS):
    """Names of the classes that derive from one of roots, directly or through others."""
    parents = {}
    for _, code in sources:
        for m in BASES.finditer(code):
            parents.setdefault(m.group(1), set()).update(re.findall(r"(\w+)\s*(?:<[^>]*>)?\s*(?:,|$)", m.group(2)))
    known = set(roots)
    grew = True
    while grew:
        grew = False
        for name, bases in parents.items():
            if name not in known and bases & known:
                known.add(name)
                grew = True
    return known


def members(code):
    """(line number, class name, member line) for each statement directly in a class body."""
    stack = []  # for each open brace: the class name, or None for any other scope
    start = 0  # where the statement being read began
    lines = code.split("\n")
    offsets = [0]
    for line in lines:
        offsets.append(offsets[-1] + len(line) + 1)
    i = -1
    while i + 1 < len(code):
        i += 1
        c = code[i]
        if c == "{":
            head = code[start:i]
            m = HEAD.search(head)
            if stack and stack[-1] and not m and "(" not in head and not re.search(r"\b(enum|namespace)\b", head):
                # A member's brace initializer (`CCOwned<CCNode> m_node{this};`): part of the statement.
                depth = 0
                while i < len(code):
                    depth += {"{": 1, "}": -1}.get(code[i], 0)
                    if depth == 0:
                        break
                    i += 1
                continue
            name = None
            if m and not re.search(r"\benum\s+(class|struct)\b", head) and "(" not in head.split(m.group(0))[-1]:
                name = m.group(2) or "(anonymous)"
            stack.append(name)
            start = i + 1
        elif c == "}":
            if stack:
                stack.pop()
            start = i + 1
        elif c == ";":
            if stack and stack[-1]:
                text = code[start:i + 1]
                first = start + len(text) - len(text.lstrip())
                row = bisect.bisect_right(offsets, first) - 1
                yield row + 1, stack[-1], text.strip()
            start = i + 1
        elif c == ":" and stack and stack[-1]:
            word = code[start:i].strip()
            if word in ("public", "private", "protected"):
                start = i + 1


def without_properties(text):
    """The statement with its leading property macro calls cut out (they may end without a
    semicolon, so that the member after them is read in the same statement)."""
    while True:
        m = re.match(r"\s*(CC_SYNTHESIZE\w*|CC_PROPERTY\w*)\s*\(", text)
        if not m:
            return text
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        text = re.sub(r"[^\n]", " ", text[:i]) + text[i:]


WEAK = re.compile(r"//\s*(weak\b|back-pointer\b)")


def owned_plain(sources, stripped, shared):
    """Names of the plain classes a reference-counted class owns, directly or through others:
    a member that names the class (by value, as a template argument or as a pointer marked
    owning) and is not marked weak; a class derived from one, or a base of one, is owned too.
    The typed references (CCOwned and the like) are no such class."""
    bases = {}
    for _, code in stripped:
        for m in BASES.finditer(code):
            bases.setdefault(m.group(1), set()).update(re.findall(r"(\w+)\s*(?:<[^>]*>)?\s*(?:,|$)", m.group(2)))
    plain = set()
    named = []  # (class, names its member mentions, raw pointer, marked owning)
    for (_, code), (_, bare) in zip(sources, stripped):
        raw_lines = code.split("\n")
        for number, cls, text in members(bare):
            plain.add(cls)
            text = without_properties(text).strip()
            if re.match(r"(static|typedef|using|friend|return)\b", text) or "(" in text:
                continue
            line = raw_lines[number + text.count("\n") - 1]
            if WEAK.search(line):
                continue
            flat = " ".join(text.split())
            declared = re.split(r"[=;{]", flat)[0]
            m = MEMBER.match(flat)
            named.append((cls, set(re.findall(r"\w+", declared)), bool(m), bool(OWNING.search(line))))
    plain -= shared | set(WRAPPERS)
    owners = set(shared)
    found = set()
    grew = True
    while grew:
        grew = False
        for cls, names, pointer, owning in named:
            if cls not in owners or (pointer and not owning):
                continue
            for name in names & plain - found:
                found.add(name)
                grew = True
        for name, parents in bases.items():
            if name in plain and name not in found and (parents & found):
                found.add(name)
                grew = True
            if name in found:
                for parent in parents & plain - found:
                    found.add(parent)
                    grew = True
        owners = shared | found
    return found


def findings(root):
    sources = list(files(root))
    stripped = [(rel, strip(code)) for rel, code in sources]
    known = counted(stripped)
    shared = counted(stripped, ("CCObject",))
    owned = owned_plain(sources, stripped, shared)

    def engine(kind):
        return (kind.startswith("CC") or kind in known) and kind not in ("CCObjectHold",)

    for (rel, code), (_, bare) in zip(sources, stripped):
        raw_lines = code.split("\n")
        for number, cls, text in members(bare):

            def refused(row, name, what, kind=None):
                if cls in shared and kind in shared and OWNING.search(raw_lines[row - 1]):
                    return [("%s: %s::%s" % (rel, cls, name),
                             "%s:%d: %s::%s (%s) is a raw owning pointer to a reference-counted object: make it"
                             " CCOwned<%s> (CC_SYNTHESIZE_OWNED for a property)" % (rel, row, cls, name, what, kind))]
                if cls in owned and kind in shared and OWNING.search(raw_lines[row - 1]):
                    return [("%s: %s::%s" % (rel, cls, name),
                             "%s:%d: %s::%s (%s) is a raw owning pointer to a reference-counted object in a plain"
                             " object a reference-counted one owns: make it CCOwned<%s>, declared with that owner"
                             " (the plain object a member of it)" % (rel, row, cls, name, what, kind))]
                if MARK.search(raw_lines[row - 1]):
                    return []
                return [("%s: %s::%s" % (rel, cls, name),
                         "%s:%d: %s::%s (%s) has no kind at its line (// owning, // back-pointer: cleared by X,"
                         " // weak: why)" % (rel, row, cls, name, what))]

            for m in PROPERTY.finditer(text):
                if m.group(1) != "CC_SYNTHESIZE_OWNED" and engine(m.group(2)):
                    row = number + text[:m.start()].count("\n")
                    yield from refused(row, m.group(3), "%s* in %s" % (m.group(2), m.group(1)), m.group(2))
            text = without_properties(text)
            first = number + (len(text) - len(text.lstrip()) and text[:len(text) - len(text.lstrip())].count("\n"))
            text = text.strip()
            if re.match(r"(static|typedef|using|friend|return)\b", text) or "(" in text:
                continue
            last = first + text.count("\n")
            flat = " ".join(text.split())
            m = MEMBER.match(flat)
            if m:
                if engine(m.group(1)):
                    for name in re.split(r"\s*,\s*\*?\s*", m.group(2)):
                        yield from refused(last, name, m.group(1) + "*", m.group(1))
                continue
            m = CONTAINER.match(flat)
            if m and m.group(1) not in WRAPPERS:
                held = [k for k in POINTER.findall(m.group(2)) if engine(k)]
                if held:
                    yield from refused(last, m.group(3), "%s<...%s*...>" % (m.group(1), held[0]))


if __name__ == "__main__":
    sys.exit(run("check_members", __doc__, findings))
