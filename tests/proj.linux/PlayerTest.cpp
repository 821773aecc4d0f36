#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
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

// Runs the player with the environment assignments and arguments; its exit status, and in
// *output what it wrote to standard output and standard error.
int runPlayerWithOutput(const std::string& env, const std::string& args, std::string* output)
{
    std::string cmd = env + " MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null " + std::string(LANTERN_BINARY_DIR)
        + "/proj.linux/lantern " + args + " 2>&1";
    FILE* child = popen(cmd.c_str(), "r");
    if (!child) {
        return -1;
    }
    output->clear();
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, child)) > 0;) {
        output->append(chunk, n);
    }
    int status = pclose(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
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
        {common + quoted(tmp.file("empty")), 2},
        {common + quoted(tmp.file("missing")), 2},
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

TEST(PlayerTest, ErrorsReachTheLogWithTheirCauseAndFailAHeadlessRun)
{
    test::TempDir tmp;
    const std::string common = "--headless --frames 5 --data-dir " + quoted(tmp.file("data")) + " ";
    tmp.write("syntax/scripts/main.lua", "x = 1\nlocal = 2\n");
    tmp.write("scheduled/scripts/main.lua",
              "local function tick()\n"
              "  local t = nil\n"
              "  return t.field\n"
              "end\n"
              "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(tick, 0, false)\n");
    tmp.write("own/scripts/main.lua",
              "function __G__TRACKBACK__(msg) print('OWN HANDLER ' .. tostring(msg)) return msg end\n"
              "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function() error('boom') end, 0, false)\n");
    std::string out;

    EXPECT_EQ(1, runPlayerWithOutput("", common + quoted(tmp.file("syntax")), &out)) << out;
    // The compiler's words, with the file and line, once.
    EXPECT_EQ(1u, occurrences(out, tmp.file("syntax/scripts/main.lua") + ":2:")) << out;
    EXPECT_EQ(1u, occurrences(out, "syntax error during pre-compilation")) << out;

    // An error on a later frame: logged with the failing function's line, and the run fails.
    EXPECT_EQ(1, runPlayerWithOutput("", common + quoted(tmp.file("scheduled")), &out)) << out;
    EXPECT_NE(std::string::npos, out.find(tmp.file("scheduled/scripts/main.lua") + ":3: attempt to index local 't'"))
        << out;
    EXPECT_NE(std::string::npos, out.find("stack traceback:")) << out;
    EXPECT_NE(std::string::npos, out.find("in function <")) << out;

    // A game's own handler keeps control, and the run still fails.
    EXPECT_EQ(1, runPlayerWithOutput("", common + quoted(tmp.file("own")), &out)) << out;
    EXPECT_NE(std::string::npos, out.find("OWN HANDLER")) << out;
    EXPECT_EQ(std::string::npos, out.find("stack traceback:")) << out;
}

TEST(PlayerTest, HelpVersionAndFolderErrorsAnswerBeforeAnyWindow)
{
    test::TempDir tmp;
    tmp.write("noscripts/readme.txt", "no scripts");
    std::string out;
    EXPECT_EQ(0, runPlayerWithOutput("", "--help", &out));
    EXPECT_EQ(0u, out.find("usage: lantern [options] GAME_DIR")) << out;
    EXPECT_NE(std::string::npos, out.find("--fixed-dt")) << out;
    EXPECT_EQ(0, runPlayerWithOutput("", "--version", &out));
    EXPECT_EQ("Lantern 2.2.6\n", out);
    EXPECT_EQ(2, runPlayerWithOutput("", "--bogus x", &out));
    EXPECT_EQ(0u, out.find("lantern: unknown option: --bogus")) << out;
    EXPECT_EQ(2, runPlayerWithOutput("", quoted(tmp.file("nowhere")), &out));
    EXPECT_EQ("lantern: no game folder at " + tmp.file("nowhere") + "\n", out);
    EXPECT_EQ(2, runPlayerWithOutput("", quoted(tmp.file("noscripts")), &out));
    EXPECT_EQ("lantern: " + tmp.file("noscripts") + " has no scripts/main.lua\n", out);
}

TEST(PlayerTest, EachGameKeepsItsOwnSavedData)
{
    test::TempDir tmp;
    const std::string script =
        "local d = CCUserDefault:sharedUserDefault()\n"
        "d:setStringForKey('who', GAME)\n"
        "d:flush()\n";
    tmp.write("games/first/scripts/main.lua", "GAME = 'first'\n" + script);
    tmp.write("games/second game/scripts/main.lua", "GAME = 'second'\n" + script);
    const std::string env = "env -u LANTERN_APP_ID XDG_DATA_HOME=" + quoted(tmp.file("xdg-data"))
                            + " XDG_CACHE_HOME=" + quoted(tmp.file("xdg-cache"));
    std::string out;
    EXPECT_EQ(0, runPlayerWithOutput(env, "--headless --frames 2 " + quoted(tmp.file("games/first")), &out)) << out;
    EXPECT_EQ(0, runPlayerWithOutput(env, "--headless --frames 2 " + quoted(tmp.file("games/second game")), &out))
        << out;
    const std::string first = test::readFile(tmp.file("xdg-data/lantern/first/UserDefaults.plist"));
    const std::string second = test::readFile(tmp.file("xdg-data/lantern/second_game/UserDefaults.plist"));
    EXPECT_NE(std::string::npos, first.find("<string>first</string>")) << first;
    EXPECT_NE(std::string::npos, second.find("<string>second</string>")) << second;
}
