#!/usr/bin/env python3
"""Runs a GoogleTest binary, or a shard or some cases of it, as one CTest test.

    run_gtest.py REPORT [--filter FILTER] [--shard INDEX/COUNT] BINARY [ARGS...]

GoogleTest writes its XML report to REPORT, one <testcase> per case. FILTER is a GoogleTest
filter: the cases to run, or "-A:B" for all but those. GTEST_FILTER in the environment narrows
the run further, e.g. to one case. The binary's output passes through unchanged. When the binary
ends without writing its report (a crash, an abort, an exit in the middle of a case, a timeout),
this script says so, naming the case that was running, and writes a report in which that case
failed, so that every failure has a name.
"""
import os
import re
import signal
import subprocess
import sys
from xml.sax.saxutils import quoteattr

CASE_LINE = re.compile(r"^\[ +(RUN|OK|FAILED|SKIPPED) +\] (\S+)")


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
    for line in child.stdout:
        out.write(line)
        out.flush()
        running = running_after(running, line.decode(errors="replace"))
    status = child.wait()
    if os.path.exists(report):
        return status
    if not ended:
        ended.append(f"ended with signal {-status}" if status < 0 else f"ended with status {status}")
    where = f"while {running} ran" if running else "outside any case"
    why = f"{binary} {ended[0]} {where}, before writing its report; no later case ran"
    print(f"run_gtest: {why}", flush=True)
    write_report(report, running or binary + ".(outside any case)", why)
    return status if status > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
