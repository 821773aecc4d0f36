// The file-data module from Lua: whole files with zero bytes, and no value for files that
// cannot be read.

#include <gtest/gtest.h>

#include <string>

#include "LuaEngineFixture.h"
#include "support/TestHelpers.h"

namespace lantern {
namespace test {
namespace {

class CZHelperFuncBindingTest : public LuaEngineFixture
{
protected:
    TempDir dir;
};

TEST_F(CZHelperFuncBindingTest, ReadsWholeFilesOrGivesNoValue)
{
    run("full, empty = '" + dir.write("zeros.bin", std::string("a\0b\0\0c", 6)) + "', '" + dir.write("empty.txt", "") + "'");
    const Case cases[] = {
        {"CZHelperFunc:getFileData(full) == 'a\\0b\\0\\0c', #CZHelperFunc:getFileData(full)", "true,6"},
        {"select('#', CZHelperFunc:getFileData(full .. '.missing')), (CZHelperFunc:getFileData(full .. '.missing'))",
         "0,nil"},
        {"select('#', CZHelperFunc:getFileData(empty))", "0"},
        // A path cut at a zero byte would name another file: refused.
        {"select('#', CZHelperFunc:getFileData(full .. '\\0.png'))", "0"},
        {"coroutine.wrap(function(x) local d = CZHelperFunc:getFileData(full) return x, #d end)(3)", "3,6"},
        {"CZHelperFunc.getFileData(full)", BindingScript::argError("getFileData", 1, "string", "CZHelperFunc")},
        {"CZHelperFunc:getFileData()", BindingScript::argError("getFileData", 2, "[no object]", "string")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace test
}  // namespace lantern
