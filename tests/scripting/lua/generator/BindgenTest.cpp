// The binding generator run as the build runs it, against golden output.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/TestHelpers.h"

namespace {

using lantern::test::fixturePath;
using lantern::test::readFile;

int runGenerator(const std::string& table, const std::string& outdir, const std::string& log)
{
    std::string cmd = "python3 " LANTERN_SOURCE_DIR "/scripting/lua/generator/bindgen.py '" + table + "' '" +
                      outdir + "' > '" + log + "' 2>&1";
    return std::system(cmd.c_str());
}

TEST(BindgenTest, WritesTheGoldenSourceAndHeader)
{
    lantern::test::TempDir dir;
    ASSERT_EQ(0, runGenerator(fixturePath("bindgen/Tiny.bind"), dir.path(), dir.file("log")))
        << readFile(dir.file("log"));
    EXPECT_EQ(readFile(fixturePath("bindgen/luab_Tiny.cpp.golden")), readFile(dir.file("luab_Tiny.cpp")));
    EXPECT_EQ(readFile(fixturePath("bindgen/luab_Tiny.h.golden")), readFile(dir.file("luab_Tiny.h")));
}

TEST(BindgenTest, RefusesABadTableWithItsLine)
{
    struct Case
    {
        const char* table;
        const char* message;
    };
    const Case cases[] = {
        {"module M\nfrobnicate x\n", "line 2: unknown statement 'frobnicate'"},
        {"module M\nclass A\nend\n", "line 2: class A needs a 'type A' line"},
        {"module M\ntype A record A\nclass A\n  method f (Unknown)\nend\n", "line 4: unknown usertype 'Unknown'"},
        {"module M\ntype A record A\nclass A\n", "missing 'end'"},
        {"type A record A\n", "missing 'module'"},
    };
    lantern::test::TempDir dir;
    for (const Case& c : cases)
    {
        std::string table = dir.write("bad.bind", c.table);
        EXPECT_NE(0, runGenerator(table, dir.file("out"), dir.file("log"))) << c.table;
        EXPECT_NE(std::string::npos, readFile(dir.file("log")).find(c.message)) << readFile(dir.file("log"));
    }
}

}  // namespace
