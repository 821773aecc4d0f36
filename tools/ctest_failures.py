#!/usr/bin/env python3
"""Sorts the failed tests of a CTest JUnit report.

    ctest_failures.py CTEST_REPORT GTEST_REPORT_DIR

A CTest test that runs GoogleTest cases (tools/run_gtest.py) leaves their XML report in
GTEST_REPORT_DIR/<test>.xml. Prints one line per failure: "other TEST: CASE" for each failed case
of such a test, or for the case that was running when it was stopped without a report; "tracer
TEST" when every case of it passed and then the leak checker's own tracer crashed at exit; "other
TEST: every case passed, then it failed at exit" when it failed at exit in another way; "other
TEST" for any other failure (a test without cases).
An "other" line of a GoogleTest run ends with where run_gtest.py kept its output and report.
Exits 2 when the CTest report is unreadable.
"""
import os
import sys
import xml.etree.ElementTree as ET

from run_gtest import KEPT_LINE, failed_cases, running_after

TRACER_CRASH = ("Tracer caught signal", "LeakSanitizer has encountered a fatal error")


def running_case(output):
    """The case GoogleTest had started and not finished at the end of OUTPUT, if any."""
    running = None
    for line in output.splitlines():
        running = running_after(running, line)
    return running


def main(path, gtest_reports):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"cannot read {path}: {error}", file=sys.stderr)
        return 2
    for test in root.iter("testcase"):
        if test.get("status") not in ("fail", "failed") and test.find("failure") is None:
            continue
        name = test.get("name")
        output = "".join(node.text or "" for node in test.iter() if node.tag in ("system-out", "failure"))
        kept = KEPT_LINE.search(output)
        where = f" (kept in {kept.group(1)}.log)" if kept else ""
        cases = failed_cases(os.path.join(gtest_reports, name + ".xml"))
        if cases:
            for case in cases:
                print(f"other {name}: {case}{where}")
            continue
        if cases is None and running_case(output):
            # Stopped without a report, e.g. at its time limit.
            print(f"other {name}: {running_case(output)}{where}")
            continue
        if cases is not None and any(text in output for text in TRACER_CRASH):
            print("tracer " + name)
        elif cases is not None:
            print(f"other {name}: every case passed, then it failed at exit{where}")
        else:
            print(f"other {name}{where}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
