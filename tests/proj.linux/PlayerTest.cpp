#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/linux/HostImageBuffer.h"
#include "platform/linux/HostPngCodec.h"
#include "support/TestHelpers.h"

using namespace lantern;

namespace {

// Runs the player with the arguments; its exit status, or -1 when it did not exit.
int runPlayer(const std::string& args)
{
    std::string cmd = "MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null " + std::string(LANTERN_BINARY_DIR)
        + "/proj.linux/lantern " + args + " > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& s)
{
    return "'" + s + "'";
}

}  // namespace

TEST(PlayerTest, HeadlessDemoRunsItsFramesAndWritesTheLastOne)
{
    test::TempDir tmp;
    const std::string shot = tmp.file("out.png");
    ASSERT_EQ(0, runPlayer("--headless --size 40x30 --frames 5 --fixed-dt 0.02 --data-dir " + quoted(tmp.file("data"))
                           + " --cache-dir " + quoted(tmp.file("cache")) + " --screenshot " + quoted(shot) + " "
                           + quoted(std::string(LANTERN_SOURCE_DIR) + "/demo")));
    std::string png = test::readFile(shot);
    host::HostImageBuffer image;
    ASSERT_TRUE(host::HostPngCodec::decode(reinterpret_cast<const unsigned char*>(png.data()), png.size(), &image));
    ASSERT_EQ(40u, image.width);
    ASSERT_EQ(30u, image.height);
    // The last frame is the demo's scene, not the black clear colour alone.
    size_t drawn = 0;
    for (size_t i = 0; i < size_t(40) * 30; ++i) {
        drawn += (image.pixels[i * 4] | image.pixels[i * 4 + 1] | image.pixels[i * 4 + 2]) != 0;
    }
    EXPECT_GT(drawn, 0u);
}

TEST(PlayerTest, HeadlessStartFailuresAndBadOptionsExitNonZero)
{
    test::TempDir tmp;
    const std::string common = " --headless --frames 2 --data-dir " + quoted(tmp.file("data")) + " ";
    tmp.write("raises/scripts/main.lua", "error('start failed')");
    tmp.write("syntax/scripts/main.lua", "local = ");
    tmp.write("empty/readme.txt", "no scripts");
    tmp.write("fine/scripts/main.lua", "x = 1");
    const struct { std::string args; int status; } cases[] = {
        {common + quoted(tmp.file("raises")), 1},
        {common + quoted(tmp.file("syntax")), 1},
        {common + quoted(tmp.file("empty")), 1},
        {common + quoted(tmp.file("fine")), 0},
        {"--headless --bogus " + quoted(tmp.file("fine")), 2},
        {"--headless --size 0x10 " + quoted(tmp.file("fine")), 2},
        {"--headless --frames", 2},
        {"--headless", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.status, runPlayer(c.args)) << c.args;
    }
}
