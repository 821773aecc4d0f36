#!/usr/bin/env python3
"""Checks the README's shipping package list against what the player uses.

    shipping_packages.py README.md PLAYER WORK_DIR [SONAME...]

The player's files are what it links (ldd), the libraries it opens on first use (the SONAMEs,
with what they link) and every file it and its libraries open in two runs of a small game, one
headless and one in a window under xvfb-run (strace). Each file is mapped to its Debian package
with dpkg -S. A package that every minimal Debian root holds (priority "required", and what
apt needs) is left out, as are the sanitizer runtimes of a test build.

The check fails when a package the player needs is neither listed nor brought in by the
Depends of a listed one, or when a listed package is not one the player needs. It prints
"shipping_packages ok" when the two agree.
"""

import os
import re
import shutil
import subprocess
import sys

NAME = "shipping_packages"
# The test build's own runtime: never shipped.
SANITIZER = re.compile(r"^lib(a|ub|l|t|hwa)san\d*$")
# Files of the running system that no package owns, and configuration read from whatever
# happens to be installed (fontconfig's and the locales' folders): none of it is needed.
SKIPPED = ("/proc/", "/sys/", "/dev/", "/tmp/", "/run/", "/var/", "/etc/ld.so.cache", "/usr/lib/locale/",
           "/etc/fonts/", "/usr/share/fontconfig/", "/usr/share/locale/")

GAME = """local scene = CCScene:create()
scene:addChild(CCLayerColor:create(ccc4(0, 0, 80, 255)))
scene:addChild(CCLabelTTF:create("Hi", "DejaVu Sans", 20))
CCDirector:sharedDirector():runWithScene(scene)
"""


def fail(message):
    print("%s failed: %s" % (NAME, message))
    sys.exit(1)


def readme_packages(readme):
    """The packages of the apt-get install commands in the README's "Shipping a game" section
    (the list, and any optional additions after it)."""
    with open(readme) as f:
        text = f.read()
    section = re.search(r"^## Shipping a game\n(.*?)(?=^## )", text, re.S | re.M)
    if not section:
        fail("%s has no section \"Shipping a game\"" % readme)
    commands = re.findall(r"apt-get install((?:[^\n`]*\\\n)*[^\n`]*)", section.group(1))
    if not commands:
        fail("the section \"Shipping a game\" has no apt-get install command")
    words = " ".join(commands).replace("\\\n", " ").split()
    return set(w for w in words if not w.startswith("-"))


def run(command, **kwargs):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True,
                          **kwargs)


def linked(path):
    """The libraries ldd resolves for path."""
    out = run(["ldd", path]).stdout
    return set(m.group(1) for m in re.finditer(r"=> (/\S+)", out)) | set(
        m.group(1) for m in re.finditer(r"^\s*(/\S+) \(", out, re.M))


def resolve_soname(soname):
    out = run(["ldconfig", "-p"]).stdout
    for line in out.splitlines():
        parts = line.strip().split(" => ")
        if len(parts) == 2 and parts[0].split(" ")[0] == soname:
            return parts[1]
    fail("the library %s, opened on first use, is not installed here" % soname)


def traced(player, game, work, window):
    """The files the player opens in a run of the game (headless, or in a window)."""
    trace = os.path.join(work, "trace-%s.txt" % ("window" if window else "headless"))
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", MESA_GLES_VERSION_OVERRIDE="2.0", ALSOFT_DRIVERS="null")
    command = ["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", trace, player, "--frames", "3",
               "--data-dir", os.path.join(work, "data"), "--cache-dir", os.path.join(work, "cache"), game]
    if window:
        # A display search from a number of this process's own (-a after -n: xvfb-run reads its
        # options in order), so that parallel tests' xvfb-runs do not meet; a server that does not
        # reset when its last client leaves, so that the player never connects during a reset.
        command = ["xvfb-run", "-n", str(1000 + os.getpid() % 8000 * 4), "-a",
                   "-s", "-screen 0 1280x1024x24 -noreset"] + command
    else:
        command.insert(command.index("--frames"), "--headless")
    done = run(command, env=env)
    if done.returncode != 0:
        fail("the %s run ended with status %d:\n%s%s" % ("window" if window else "headless", done.returncode,
                                                         done.stdout, done.stderr))
    files = set()
    with open(trace) as f:
        for line in f:
            m = re.search(r'open(?:at)?\([^"]*"([^"]+)".*\) = \d+', line)
            if m:
                files.add(m.group(1))
    return files


def owners(files):
    """{package: a file of it}; files no package owns are left out."""
    paths = {}
    for path in sorted(files):
        if path.startswith(SKIPPED) or not path.startswith("/") or os.path.isdir(path):
            continue
        # A package lists a library under /usr/lib or /lib, and maybe under the link's name only.
        forms = []
        for p in (path, os.path.realpath(path)):
            forms += [p, p[4:] if p.startswith("/usr/") else "/usr" + p]
        paths[path] = list(dict.fromkeys(forms))
    listed = {}
    out = run(["dpkg", "-S"] + sorted(set(f for forms in paths.values() for f in forms))).stdout
    for line in out.splitlines():
        if ": " in line:
            packages, owned = line.split(": ", 1)
            listed[owned] = [p.split(":")[0] for p in packages.split(", ")]
    found = {}
    for path, forms in paths.items():
        for form in forms:
            for package in listed.get(form, []):
                found.setdefault(package, path)
            if form in listed:
                break
    return found


def depends_closure(packages):
    """The packages and everything their Depends and Pre-Depends bring, recursively."""
    out = run(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts",
               "--no-breaks", "--no-replaces", "--no-enhances"] + sorted(packages)).stdout
    return set(line.strip().split(":")[0] for line in out.splitlines()
               if line and not line.startswith((" ", "<")))


def minimal_root():
    """The packages every minimal Debian root holds: priority required, and apt's own."""
    out = run(["dpkg-query", "-W", "-f", "${Package} ${Priority}\\n"]).stdout
    required = set(line.split()[0] for line in out.splitlines() if line.endswith(" required"))
    return depends_closure(required | {"apt"})


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    readme, player, work = argv[1:4]
    sonames = argv[4:]
    for tool in ("ldd", "dpkg", "apt-cache", "strace", "xvfb-run"):
        if not shutil.which(tool):
            fail("%s is not installed" % tool)
    listed = readme_packages(readme)

    files = linked(player)
    for soname in sonames:
        path = resolve_soname(soname)
        files |= {path} | linked(path)
    game = os.path.join(work, "game")
    os.makedirs(os.path.join(game, "scripts"), exist_ok=True)
    with open(os.path.join(game, "scripts", "main.lua"), "w") as f:
        f.write(GAME)
    files |= traced(player, game, work, window=False)
    files |= traced(player, game, work, window=True)

    base = minimal_root()
    needed = dict((p, f) for p, f in owners(files).items() if p not in base and not SANITIZER.match(p))
    brought = depends_closure(listed)
    problems = []
    for package, path in sorted(needed.items()):
        if package not in brought:
            problems.append("%s (for %s) is needed but neither listed nor a dependency of the list" %
                            (package, path))
    for package in sorted(listed - set(needed)):
        problems.append("%s is listed but the player uses none of its files" % package)
    if problems:
        fail("README.md's shipping list and the player disagree:\n  " + "\n  ".join(problems))
    print("%s: the player needs %d packages beyond a minimal root, %d of them listed: %s" %
          (NAME, len(needed), len(listed), " ".join(sorted(listed))))
    print("%s ok" % NAME)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
