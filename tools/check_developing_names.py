#!/usr/bin/env python3
"""Refuses a name in backticks in docs/developing.md that the tree no longer has.

    check_developing_names.py SOURCE_ROOT ALLOW_LIST CTEST BUILD_TREE

The guide leads to the code by names; a rename leaves them behind. Each inline code span of
SOURCE_ROOT/docs/developing.md outside code blocks is judged by its shape:

- a path (a span with a slash, or a file name with a source ending): a file or folder below
  SOURCE_ROOT, whole or as its last components (`gl/GLSurface.h`), or without its ending
  (`view/EAGLView`); of a pattern (`*`, `<placeholder>`, `[...]`) only the folders before it;
- a CTest name of a family the build tree has (`lua.api_sweep`, a `test_...` binary): one of
  the tests `CTEST --show-only` lists in BUILD_TREE; `bench_X` and `fuzz_X` name their sources;
- `Suite.Case`: a TEST, TEST_F or TEST_P in tests/;
- an engine name in any other span (`CC...`, `cc...`, `luab_...`, `lantern_...`, `m_...`,
  `k...` constants, CamelCase types and camelCase functions): a word of the sources; `A::b` is
  written so in them, or `b` is a word of a file that defines class, struct or namespace `A`.

Spans of other shapes (Lua names, options, environment variables, shell lines) are not judged.
ALLOW_LIST holds "kind: name  why" lines for names that are right and not in the tree.
"""
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_creates import run  # noqa: E402

DOC = os.path.join("docs", "developing.md")
SOURCE_DIRS = ("lantern", "extensions", "external", "scripting", "sources", "proj.linux", "LanternAudio",
               "tests", "tools", "bench", "fuzz", "cmake")
SOURCE_ENDINGS = (".h", ".hpp", ".c", ".cc", ".cpp", ".inl", ".py", ".cmake", ".txt", ".bind", ".luadoc",
                  ".lua", ".sh", ".supp", ".in")
# Endings that make a span without a slash a file name.
FILE_ENDINGS = SOURCE_ENDINGS + (".md", ".json", ".plist", ".png", ".xml")
# A build target named after its source: prefix, folder of the source.
TARGETS = (("bench_", "bench"), ("fuzz_", "fuzz"))

SPAN = re.compile(r"(`+)(.+?)\1", re.S)
FENCE = re.compile(r"^\s*(```|~~~)")
PATH = re.compile(r"^[\w.\-+/*<>{},\[\]]+$")
PATTERN = re.compile(r"[*<>\[\]]")
TEST = re.compile(r"^[A-Za-z_]\w*(?:\.\w+)+$")
BINARY = re.compile(r"^test_\w+$")
CASE = re.compile(r"^([A-Z]\w*)\.([A-Z]\w*)$")
GTEST = re.compile(r"TEST(?:_F|_P)?\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
WORD = re.compile(r"\w+")
QUALIFIED = re.compile(r"(?<!\w)(\w+)\s*::\s*(~?\w+)")
DEFINES = re.compile(r"(?:class|struct|union|namespace)\s+(?:\w+_DLL\s+)?(\w+)\b[^;{}()]*\{")
# A unit of a span: words, scopes and the <...> groups glued to them.
UNIT = re.compile(r"(?:\w|::|<[^<>\s]*>)+")
# An engine name: a CC macro, a camelCase, CamelCase (two capitals at least) or snake_case word.
ENGINE = re.compile(r"^(?:CC_\w+|_?[a-z][a-z0-9]*[A-Z]\w*|(?=\w*[a-z])(?:[A-Z]\w*[A-Z]\w*|\w*[^\W_]_[^\W_]\w*))$")


def prose(text):
    """The text with its fenced and indented code blocks blanked, lines kept in place."""
    lines = text.split("\n")
    fenced = False
    indented = False
    for i, line in enumerate(lines):
        if FENCE.match(line):
            fenced = not fenced
            lines[i] = ""
        elif fenced:
            lines[i] = ""
        elif line.strip():
            after_blank = i == 0 or not lines[i - 1].strip()
            indented = line.startswith("    ") and (indented or after_blank)
            if indented:
                lines[i] = ""
    return "\n".join(lines)


class Tree:
    """What the tree below root has: its paths, the words and qualified names of its sources,
    the files that define each class, its GoogleTest cases."""

    def __init__(self, root, skip_file):
        self.paths = set()
        self.words = set()
        self.pairs = set()
        self.defined_in = {}
        self.cases = set()
        self.stems = {}
        for folder, dirs, files in os.walk(root):
            dirs[:] = sorted(d for d in dirs if d != ".git"
                             and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
            rel = os.path.relpath(folder, root)
            top = rel.split(os.sep)[0]
            for name in dirs + files:
                self.add_path(os.path.normpath(os.path.join(rel, name)).split(os.sep))
            self.stems.setdefault(top, set()).update(os.path.splitext(name)[0] for name in files)
            if top not in SOURCE_DIRS and rel != ".":
                continue
            for name in files:
                path = os.path.join(folder, name)
                source = name.endswith(SOURCE_ENDINGS) or name == "CMakeLists.txt"
                if not source or os.path.abspath(path) == skip_file:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    self.add_source(f.read(), top == "tests")

    def add_path(self, parts):
        for i in range(len(parts)):
            tail = parts[i:]
            self.paths.add("/".join(tail))
            stem = os.path.splitext(tail[-1])[0]
            if stem:
                self.paths.add("/".join(tail[:-1] + [stem]))

    def add_source(self, code, is_test):
        words = set(WORD.findall(code))
        self.words |= words
        self.pairs.update(QUALIFIED.findall("\n".join(line for line in code.split("\n") if "::" in line)))
        for name in set(DEFINES.findall(code)):
            self.defined_in.setdefault(name, []).append(words)
        if is_test:
            self.cases.update(GTEST.findall(code))

    def has_path(self, path):
        if PATTERN.search(path):
            fixed = []
            for part in path.split("/"):
                if PATTERN.search(part):
                    break
                fixed.append(part)
            return not fixed or "/".join(fixed) in self.paths
        alternatives = re.match(r"^(.*)\{([^{}]*)\}(.*)$", path)
        if alternatives:
            head, options, tail = alternatives.groups()
            return all(self.has_path(head + option + tail) for option in options.split(","))
        return path.rstrip("/") in self.paths

    def has_name(self, name):
        parts = re.split(r"\s*::\s*", name)
        if len(parts) == 1:
            return name in self.words
        if parts[0] == "std":
            return True
        return all((a, b) in self.pairs or any(b in words for words in self.defined_in.get(a, ()))
                   for a, b in zip(parts, parts[1:]))


def ctest_names(ctest, build_tree):
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build_tree, check=True,
                             stdout=subprocess.PIPE, universal_newlines=True).stdout
    return {test["name"] for test in json.loads(listing)["tests"]}


def family(name):
    return "test_" if name.startswith("test_") else name.split(".")[0]


def engine_names(span):
    """The engine names a span holds; a pattern (a word glued to a placeholder or a wildcard,
    or followed by an ellipsis) names none."""
    for m in UNIT.finditer(span):
        unit = m.group()
        before = span[m.start() - 1:m.start()]
        after = span[m.end():m.end() + 3]
        if before == "*" or after.startswith("...") or re.match(r"\*($|[\w./])", after):
            continue
        template = re.match(r"^([\w:]*[^\W_])(<[^<>\s]*>)?$", unit)
        if not template:
            continue
        head = template.group(1)
        names = [head] if ENGINE.match(head.split("::")[-1]) or "::" in head else []
        if template.group(2):
            names += engine_names(template.group(2)[1:-1])
        yield from names


def findings(root, ctest, build_tree, skip_file=None):
    with open(os.path.join(root, DOC), encoding="utf-8") as f:
        text = prose(f.read())
    tree = Tree(root, skip_file)
    tests = ctest_names(ctest, build_tree)
    families = {family(name) for name in tests}
    for m in SPAN.finditer(text):
        span = " ".join(m.group(2).split())
        where = "%s:%d" % (DOC, text.count("\n", 0, m.start()) + 1)
        if span.startswith((".", "/")):
            continue
        if PATH.match(span) and ("/" in span or span.endswith(FILE_ENDINGS)):
            if not tree.has_path(span):
                yield "path: " + span, "%s: `%s` is no file or folder of the tree" % (where, span)
            continue
        target = next((folder for prefix, folder in TARGETS if re.match(r"^%s\w+$" % prefix, span)), None)
        if target:
            source = span[len("bench_"):] if target == "bench" else span
            if source not in tree.stems.get(target, ()):
                yield "target: " + span, "%s: `%s` has no source %s.cpp below %s/" % (where, span, source, target)
            continue
        case = CASE.match(span)
        if case:
            if case.groups() not in tree.cases:
                yield "case: " + span, "%s: `%s` is no TEST, TEST_F or TEST_P in tests/" % (where, span)
            continue
        if TEST.match(span) or BINARY.match(span):
            # A binary run as shards or cases has tests of its name and a dot; a CMake name of the
            # tests (`test_sources_alone`) is a word of the sources.
            binary = BINARY.match(span) and (any(t.startswith(span + ".") for t in tests) or span in tree.words)
            if family(span) in families and span not in tests and not binary:
                yield "test: " + span, "%s: `%s` is no test of %s" % (where, span, build_tree)
            continue
        for name in engine_names(span):
            if not tree.has_name(name):
                yield "name: " + name, "%s: `%s` is not in the sources" % (where, name)


def main():
    # The allow-list's names are no words of the sources.
    allow_list = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    return run("check_developing_names", __doc__,
               lambda root, ctest, build_tree: findings(root, ctest, build_tree, allow_list), extra_arguments=2)


if __name__ == "__main__":
    sys.exit(main())
