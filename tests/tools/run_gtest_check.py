#!/usr/bin/env python3
"""Checks that tools/run_gtest.py keeps the whole output of a failed run, names what failed, and
that tools/ctest_failures.py lists the failure with where it is kept.

    run_gtest_check.py WORK_DIR

Prints "run_gtest_check ok" when every check holds, "run_gtest_check failed: <why>" otherwise.
"""
import glob
import os
import shutil
import subprocess
import sys

top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(top, "tools"))
import ctest_failures  # noqa: E402
import run_gtest  # noqa: E402

FAKE = os.path.join(top, "tests", "fixtures", "tools", "run_gtest", "fake_gtest.py")
problems = []


def check(ok, why):
    if not ok:
        problems.append(why)


def run(work, test, mode):
    """run_gtest.py on the fake binary as TEST; its status, output and kept logs."""
    reports = os.path.join(work, "reports")
    os.makedirs(reports, exist_ok=True)
    env = dict(os.environ, FAKE_GTEST=mode)
    env.pop("GTEST_FILTER", None)
    done = subprocess.run([sys.executable, os.path.join(top, "tools", "run_gtest.py"),
                           os.path.join(reports, test + ".xml"), sys.executable, FAKE],
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    kept = sorted(glob.glob(os.path.join(reports, "kept", glob.escape(test) + ".*.log")))
    return done.returncode, done.stdout, kept


def listed(work, test, output):
    """The line ctest_failures.py prints for TEST failed in CTest with OUTPUT."""
    junit = os.path.join(work, "junit.xml")
    with open(junit, "w") as out:
        out.write('<testsuite><testcase name="%s" status="fail"><system-out><![CDATA[%s]]></system-out>'
                  '</testcase></testsuite>' % (test, output))
    result = os.path.join(work, "listed.txt")
    with open(result, "w") as out:
        saved, sys.stdout = sys.stdout, out
        try:
            ctest_failures.main(junit, os.path.join(work, "reports"))
        finally:
            sys.stdout = saved
    with open(result) as lines:
        return lines.read().strip()


def main(work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # mode, status, the line naming the failure, the line ctest_failures.py prints before " (kept in"
    failures = [
        ("fail", 1, "run_gtest: t.fail failed in Suite.Second", "other t.fail: Suite.Second"),
        ("at_exit", 23, "run_gtest: every case of t.at_exit passed, then it ended with status 23",
         "other t.at_exit: every case passed, then it failed at exit"),
        ("crash", 1, "run_gtest: t.crash failed in Suite.Crash", "other t.crash: Suite.Crash"),
    ]
    for mode, status, named, line in failures:
        test = "t." + mode
        code, output, kept = run(work, test, mode)
        check(code == status, f"{mode}: status {code}, not {status}")
        check(named in output.splitlines(), f"{mode}: no line '{named}' in:\n{output}")
        check(len(kept) == 1, f"{mode}: kept {kept}")
        if len(kept) != 1:
            continue
        where = f"run_gtest: kept in {kept[0][:-4]}.log and {kept[0][:-4]}.xml"
        check(output.splitlines()[-1] == where, f"{mode}: the output ends with no '{where}'")
        with open(kept[0]) as log:
            check(log.read() == output, f"{mode}: the kept log is not the whole output")
        with open(kept[0][:-4] + ".xml") as copy, open(os.path.join(work, "reports", test + ".xml")) as report:
            check(copy.read() == report.read(), f"{mode}: the kept report is not the report")
        got = listed(work, test, output)
        check(got == f"{line} (kept in {kept[0][:-4]}.log)", f"{mode}: ctest_failures.py listed '{got}'")

    # A passing run writes its output beside its report and keeps nothing.
    code, output, kept = run(work, "t.pass", "pass")
    check(code == 0 and not kept, f"pass: status {code}, kept {kept}")
    with open(os.path.join(work, "reports", "t.pass.log")) as log:
        check(log.read() == output, "pass: the log beside the report is not the whole output")

    # Only the latest failures of a test stay.
    for _ in range(run_gtest.KEPT + 2):
        code, output, kept = run(work, "t.many", "fail")
    check(len(kept) == run_gtest.KEPT, f"many: {len(kept)} kept, not {run_gtest.KEPT}")
    check(all(os.path.exists(k[:-4] + ".xml") for k in kept), "many: a kept log without its report")
    check(output.splitlines()[-1].endswith(f"{kept[-1][:-4]}.xml"), "many: the newest run is not kept last")
    check(len(glob.glob(os.path.join(work, "reports", "kept", "t.many.*.xml"))) == run_gtest.KEPT,
          "many: reports of dropped runs stay")

    if problems:
        print("run_gtest_check failed: " + "\n".join(problems))
        return 1
    print("run_gtest_check ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
