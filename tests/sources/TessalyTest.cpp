/*
 * Checks the country code that Lua gets through the bridge, and that exit() ends the process with
 * status 0. The first test feeds the code in through the shared host settings, which TearDown
 * resets so that later tests don't see it.
 */
#include <gtest/gtest.h>

#include "platform/linux/HostSettings.h"
#include "platform/linux/NativeClassRegistry.h"
#include "scripting/lua/LuaStackFixture.h"
#include "sources/Tessaly.h"

namespace lantern {
namespace test {

class TessalyTest : public LuaStackFixture
{
protected:
    void SetUp() override
    {
        LuaStackFixture::SetUp();
        Tessaly::registerClassMethods();
    }
    void TearDown() override
    {
        NativeClassRegistry::shared().removeClass("Tessaly");
        host::HostSettings::shared().reset();
        LuaStackFixture::TearDown();
    }
};

TEST_F(TessalyTest, CountryCodeFromTheLocale)
{
    host::HostSettings::shared().set("device.country", "NZ");
    expectLua(R"(
        local ok, code = CCLuaObjcBridge.callStaticMethod("Tessaly", "getCountryCode", nil)
        assert(ok == true and code == "NZ", tostring(code))
        return 1
    )");
}

TEST(TessalyExitTest, ExitEndsTheProcessWithStatusZero)
{
    // The death test runs exit() in a child process, so the test runner itself goes on.
    EXPECT_EXIT(Tessaly::exit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace test
}  // namespace lantern
