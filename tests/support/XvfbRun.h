#ifndef LANTERN_TESTS_SUPPORT_XVFBRUN_H
#define LANTERN_TESTS_SUPPORT_XVFBRUN_H

#include <string>

namespace lantern {
namespace test {

/** How a test run again under a virtual X server went. */
enum class XvfbOutcome { Passed, Failed, Skipped };

/** Runs the tests of this binary that match the filter once more, under xvfb-run; skipped
 *  when xvfb-run is missing, when this is already that run, or when the run itself skipped.
 *  The run's output goes to output. Window tests call it when there is no display. */
XvfbOutcome rerunUnderXvfb(const std::string& gtestFilter, std::string* output);

}  // namespace test
}  // namespace lantern

#endif
