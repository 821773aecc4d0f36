#!/usr/bin/env python3
"""Runs a GoogleTest binary, or a shard or some cases of it, as one CTest test.

    run_gtest.py REPORT [--filter FILTER] [--shard INDEX/COUNT] BINARY [ARGS...]

GoogleTest writes its XML report to REPORT, one <testcase> per case. FILTER is a GoogleTest
filter: the cases to run, or "-A:B" for all but those. GTEST_FILTER in the environment narrows
the run further, e.g. to one case. The binary's output passes through unchanged. When the binary
ends without writing its report (a crash, an abort, an exit in the middle of a case, a timeout),
this script says so, naming the case that was running, and writes a report in which that case
failed, so that every failure has a name.

The whole output of the run goes to REPORT's name with .log for .xml, overwritten by the next run.
A run that fails keeps its output and report under kept/ beside REPORT, named after the test and
the time (the last KEPT of each test), and ends its output with the failed cases, or with the exit
status when every case passed, and where they are kept: a failure seen once can be read after
the runs that came later.
"""
import datetime
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

CASE_LINE = re.compile(r"^\[ +(RUN|OK|FAILED|SKIPPED) +\] (\S+)")
# The line that names where a failed run is kept, as ctest_failures.py reads it.
KEPT_LINE = re.compile(r"^run_gtest: kept in (\S+)\.log and \S+\.xml$", re.MULTILINE)
KEPT = 10


def running_after(running, line):
    """The case running after GoogleTest printed LINE, RUNNING the one before."""
    seen = CASE_LINE.match(line)
    if not seen:
        return running
    return seen.group(2) if seen.group(1) == "RUN" else None


def matches(name, patterns):
    """Whether NAME matches one of the ':'-separated GoogleTest patterns ('*' and '?')."""
    for pattern in patterns.split(":"):
        expression = "".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern)
        if pattern and re.fullmatch(expression, name):
            return True
    return False


def combine(own, asked):
    """The GoogleTest filter that selects what both OWN and ASKED select.

    OWN is either a list of case names (no wildcards) or "-" and the cases to leave out.
    """
    if not asked:
        return own
    asked_in, _, asked_out = asked.partition("-")
    asked_in = asked_in or "*"
    if own.startswith("-"):
        return asked_in + "-" + ":".join(p for p in (asked_out, own[1:]) if p)
    # No case left is written as an exclusion of every case.
    kept = [name for name in own.split(":") if matches(name, asked_in) and not matches(name, asked_out)]
    return ":".join(kept) if kept else "-*"


def failed_cases(path):
    """The names of the failed cases in a GoogleTest report, or None without a readable report."""
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return None
    return [f"{case.get('classname')}.{case.get('name')}" for case in root.iter("testcase")
            if case.find("failure") is not None or case.find("error") is not None]


def ending(status):
    """How a child with exit STATUS (negative: the signal) ended."""
    return f"signal {-status}" if status < 0 else f"status {status}"


def keep(report, log, status):
    """Copies the output LOG and REPORT of a failed run under kept/; returns the lines that say so."""
    test = os.path.basename(log)[: -len(".log")]
    cases = failed_cases(report)
    if cases:
        lines = [f"run_gtest: {test} failed in " + ", ".join(cases)]
    else:
        lines = [f"run_gtest: every case of {test} passed, then it ended with {ending(status)}"]
    kept_dir = os.path.join(os.path.dirname(os.path.abspath(report)), "kept")
    os.makedirs(kept_dir, exist_ok=True)
    base = os.path.join(kept_dir, test + datetime.datetime.now().strftime(".%Y%m%d-%H%M%S.%f"))
    lines.append(f"run_gtest: kept in {base}.log and {base}.xml")
    shutil.copyfile(log, base + ".log")
    with open(base + ".log", "a", encoding="utf-8") as kept:
        kept.write("".join(line + "\n" for line in lines))
    if os.path.exists(report):
        shutil.copyfile(report, base + ".xml")
    # The names sort by time: the oldest go.
    for old in sorted(glob.glob(os.path.join(kept_dir, glob.escape(test) + ".*.log")))[:-KEPT]:
        for path in (old, old[: -len(".log")] + ".xml"):
            if os.path.exists(path):
                os.remove(path)
    return lines


def write_report(path, case, why):
    suite, _, name = case.partition(".")
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write('<testsuites tests="1" failures="1" errors="0" name="AllTests">\n')
        out.write(f'  <testsuite name={quoteattr(suite)} tests="1" failures="1" errors="0">\n')
        out.write(f'    <testcase name={quoteattr(name)} classname={quoteattr(suite)}>\n')
        out.write(f'      <failure message={quoteattr(why)} type=""/>\n')
        out.write('    </testcase>\n  </testsuite>\n</testsuites>\n')


def main(argv):
    report, argv = argv[0], argv[1:]
    own_filter, shard = "", None
    while argv and argv[0] in ("--filter", "--shard"):
        if argv[0] == "--filter":
            own_filter = argv[1]
        else:
            shard = argv[1].split("/")
        argv = argv[2:]
    binary = os.path.basename(argv[0])

    env = dict(os.environ)
    asked = env.pop("GTEST_FILTER", "")
    if shard:
        env["GTEST_SHARD_INDEX"], env["GTEST_TOTAL_SHARDS"] = shard
    command = argv + ["--gtest_output=xml:" + report]
    gtest_filter = combine(own_filter, asked) if own_filter else asked
    if gtest_filter:
        command.append("--gtest_filter=" + gtest_filter)

    log_path = (report[: -len(".xml")] if report.endswith(".xml") else report) + ".log"
    if os.path.exists(report):
        os.remove(report)
    child = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    ended = []

    def stop(signum, _frame):
        ended.append(f"was stopped (signal {signum})")
        child.kill()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    running = None
    out = sys.stdout.buffer
    with open(log_path, "wb") as log:

        def say(text):
            out.write(text)
            out.flush()
            log.write(text)

        for line in child.stdout:
            say(line)
            running = running_after(running, line.decode(errors="replace"))
        status = child.wait()
        if not os.path.exists(report):
            if not ended:
                ended.append(f"ended with {ending(status)}")
            where = f"while {running} ran" if running else "outside any case"
            why = f"{binary} {ended[0]} {where}, before writing its report; no later case ran"
            say(f"run_gtest: {why}\n".encode())
            write_report(report, running or binary + ".(outside any case)", why)
            status = status if status > 0 else 1
        if status != 0:
            log.flush()
            say("".join(line + "\n" for line in keep(report, log_path, status)).encode())
    return status

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
