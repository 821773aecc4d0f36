// The binding generator run as the build runs it, against golden output.

#include <cstdlib>
#include <filesystem>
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
        {"module M\nfrobnicate x\n", "bad.bind:2: unknown statement 'frobnicate'"},
        {"module M\nclass A\nend\n", "bad.bind:2: class A needs a 'type A' line"},
        {"module M\ntype A record A\nclass A\n  method f (Unknown)\nend\n", "bad.bind:4: unknown usertype 'Unknown'"},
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

// An imported file is read in place of its import line; errors name the file and line they are in.
TEST(BindgenTest, ReadsImportedTablesInPlace)
{
    lantern::test::TempDir dir;
    std::filesystem::create_directories(dir.file("parts"));
    dir.write("parts/A.bind", "type A record A\nclass A\n  method f () -> int\nend\n");
    std::string whole = dir.write("M.bind", "module M\nimport parts/A.bind\nconst K 7\n");
    ASSERT_EQ(0, runGenerator(whole, dir.file("out"), dir.file("log"))) << readFile(dir.file("log"));
    const std::string cpp = readFile(dir.file("out/luab_M.cpp"));
    EXPECT_NE(std::string::npos, cpp.find("luab_M_A_f00"));
    EXPECT_LT(cpp.find("\"f\""), cpp.find("\"K\""));

    dir.write("parts/B.bind", "type B record B\nclass B\n  bogus\nend\n");
    std::string bad = dir.write("N.bind", "module N\nimport parts/B.bind\n");
    EXPECT_NE(0, runGenerator(bad, dir.file("out"), dir.file("log")));
    EXPECT_NE(std::string::npos, readFile(dir.file("log")).find("B.bind:3: unknown statement 'bogus'"))
        << readFile(dir.file("log"));
    std::string missing = dir.write("O.bind", "module O\nimport parts/None.bind\n");
    EXPECT_NE(0, runGenerator(missing, dir.file("out"), dir.file("log")));
    EXPECT_NE(std::string::npos, readFile(dir.file("log")).find("O.bind:2: no table file parts/None.bind"));
}

}  // namespace
