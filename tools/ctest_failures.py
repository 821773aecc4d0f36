#!/usr/bin/env python3
"""Sorts the failed tests of a CTest JUnit report.

Prints one line per failed test: "tracer NAME" when its output shows that every assertion passed
and then the leak checker's own tracer crashed at exit, "other NAME" for any other failure. Exits 2 when the report is unreadable.
"""
import sys
import xml.etree.ElementTree as ET

TRACER_CRASH = ("Tracer caught signal", "LeakSanitizer has encountered a fatal error")


def main(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"cannot read {path}: {error}", file=sys.stderr)
        return 2
    for case in root.iter("testcase"):
        if case.get("status") not in ("fail", "failed") and case.find("failure") is None:
            continue
        output = "".join(node.text or "" for node in case.iter() if node.tag in ("system-out", "failure"))
        tracer = "[  PASSED  ]" in output and any(text in output for text in TRACER_CRASH)
        kind = "tracer" if tracer else "other"
        print(kind, case.get("name"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
