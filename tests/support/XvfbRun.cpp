#include "support/XvfbRun.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace lantern {
namespace test {

XvfbOutcome rerunUnderXvfb(const std::string& gtestFilter, std::string* output)
{
    output->clear();
    if (std::getenv("LANTERN_UNDER_XVFB") || std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        *output = "no display and no xvfb-run";
        return XvfbOutcome::Skipped;
    }
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        *output = "cannot find this test binary";
        return XvfbOutcome::Failed;
    }
    std::string cmd = "LANTERN_UNDER_XVFB=1 xvfb-run -a " + std::string(buf, static_cast<size_t>(n))
        + " --gtest_filter='" + gtestFilter + "' 2>&1";
    FILE* child = popen(cmd.c_str(), "r");
    if (!child) {
        *output = "cannot start xvfb-run";
        return XvfbOutcome::Failed;
    }
    char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, child)) > 0;) {
        output->append(chunk, got);
    }
    const int status = pclose(child);
    if (status != 0) {
        return XvfbOutcome::Failed;
    }
    // A skip in the child is this test's skip, not a pass.
    return output->find("[  SKIPPED ]") != std::string::npos ? XvfbOutcome::Skipped : XvfbOutcome::Passed;
}

}  // namespace test
}  // namespace lantern
