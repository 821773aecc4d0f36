// The configuration table driven from Lua.

#include <gtest/gtest.h>

#include <string>

#include "CCConfiguration.h"
#include "support/HeadlessGL.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"

using namespace lantern;

namespace {

// Spells a bool the way Lua prints one, so values read in C++ can be compared with the text of
// eval().
std::string boolText(bool b)
{
    return b ? "true" : "false";
}

class CCConfigurationBindingTest : public test::LuaEngineFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        LuaEngineFixture::SetUp();
        // c stays a global for the test's scripts. Gathering needs the GL context checked above,
        // and without it the limits compared below would not have been read.
        run("c = CCConfiguration:sharedConfiguration()\n"
            "c:gatherGPUInfo()");
    }

    test::HeadlessGL gl;  // the GPU values
};

TEST_F(CCConfigurationBindingTest, GpuValuesAsTheEngineHasThem)
{
    // The same singleton that the script holds as c, so both sides of the comparisons read one
    // object.
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();
    // Guards the comparisons below: if nothing had been gathered, C++ and Lua could agree on zeros
    // and the test would still pass.
    ASSERT_GT(conf->getMaxTextureSize(), 0);
    // The empty string is contained in any text and 'GL_' in the extension names, so both are
    // found although neither is a whole extension name.
    const Case cases[] = {
        {"rawequal(c, CCConfiguration:sharedConfiguration()), luab.type(c)", "true,CCConfiguration"},
        {"CCConfiguration.sharedConfiguration()", argError("sharedConfiguration", 1, "[no object]", "CCConfiguration")},
        {"c:getMaxTextureSize(), c:getMaxModelviewStackDepth(), c:getMaxTextureUnits()",
         std::to_string(conf->getMaxTextureSize()) + "," + std::to_string(conf->getMaxModelviewStackDepth()) + "," +
             std::to_string(conf->getMaxTextureUnits())},
        {"c:supportsNPOT(), c:supportsPVRTC(), c:supportsBGRA8888(), c:supportsDiscardFramebuffer(), "
         "c:supportsShareableVAO()",
         boolText(conf->supportsNPOT()) + "," + boolText(conf->supportsPVRTC()) + "," +
             boolText(conf->supportsBGRA8888()) + "," + boolText(conf->supportsDiscardFramebuffer()) + "," +
             boolText(conf->supportsShareableVAO())},
        // A substring test over the extension list.
        {"c:checkForGLExtension(''), c:checkForGLExtension('GL_'), c:checkForGLExtension('GL_no_such_extension')",
         "true,true,false"},
        {"c:checkForGLExtension(nil)", argError("checkForGLExtension", 2, "nil", "string")},
        {"c:getMaxTextureSize(1)", argError("getMaxTextureSize", 2, "number", "[no object]")},
        {"CCConfiguration.supportsNPOT(nil)", "error: invalid 'self' in function 'supportsNPOT'"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCConfigurationBindingTest, ValuesWithDefaultsAndKinds)
{
    // The order matters, as later cases read what earlier ones stored. setObject returns nothing,
    // which shows as nil before a further value. An absent key gives nil, false or 0, or else the
    // default passed in. That default may be nil for a string but not for a number. Reading a
    // stored number as a string is a failed assertion, not a fallback to the default.
    const Case cases[] = {
        {"c:getCString('lantern.test.absent'), c:getCString('lantern.test.absent', 'x')", "nil,x"},
        {"c:getCString('lantern.test.absent', nil)", "nil"},
        {"c:getBool('lantern.test.absent'), c:getBool('lantern.test.absent', true)", "false,true"},
        {"c:getNumber('lantern.test.absent'), c:getNumber('lantern.test.absent', 2.5)", "0,2.5"},
        {"c:getObject('lantern.test.absent')", "nil"},
        {"c:setObject('lantern.test.name', CCString:create('moth')), c:getCString('lantern.test.name')", "nil,moth"},
        {"luab.type(c:getObject('lantern.test.name'))", "CCString"},
        {"c:setObject('lantern.test.n', CCDouble:create(2.5)), c:getNumber('lantern.test.n')", "nil,2.5"},
        {"c:getCString('lantern.test.n')", "error: ASSERT FAILED ON LUA EXECUTE: Key found, but from different type"},
        {"c:setObject('lantern.test.x', nil)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid Argument!"},
        {"c:getNumber('k', nil)", argError("getNumber", 3, "nil", "number")},
        // A null key or path never reaches the engine.
        {"c:getCString(nil)", argError("getCString", 2, "nil", "string")},
        {"c:getBool(nil, true)", argError("getBool", 2, "nil", "string")},
        {"c:getNumber(nil)", argError("getNumber", 2, "nil", "string")},
        {"c:getObject(nil)", argError("getObject", 2, "nil", "string")},
        {"c:setObject(nil, CCString:create('v'))", argError("setObject", 2, "nil", "string")},
        {"c:loadConfigFile(nil)", argError("loadConfigFile", 2, "nil", "string")},
        {"c:loadConfigFile()", argError("loadConfigFile", 2, "[no object]", "string")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCConfigurationBindingTest, ConfigFileAddsItsValues)
{
    // The message about the ignored key is expected in the captured output, so the log level has
    // to be changed before the file is loaded.
    lantern::test::ScopedLogLevel debugLog;
    const std::string path = test::fixturePath("scripting/lua/bindings/config.plist");
    run("c:setObject('lantern.test.bindings.lives', CCInteger:create(9))");  // kept: already present
    // Capturing starts after the key was set by hand, so the text holds the output of loading and
    // dumping alone.
    test::StdoutCapture log;
    run("c:loadConfigFile('" + path + "')\nc:dumpInfo()");
    // Ends the capture before the expectations, whose own output then goes to the normal stream.
    const std::string text = log.finish();
    EXPECT_NE(text.find("Key already present. Ignoring 'lantern.test.bindings.lives'"), std::string::npos) << text;
    // The title exists in the file alone, so finding its key in the output shows that dumpInfo()
    // lists loaded values too.
    EXPECT_NE(text.find("lantern.test.bindings.title"), std::string::npos) << text;
    // The lives are still the 9 set by the script: a key that is already present wins over the
    // file, while the title and the sound flag are taken from it.
    EXPECT_EQ("Moths,9,true",
              eval("c:getCString('lantern.test.bindings.title'), c:getNumber('lantern.test.bindings.lives'), "
                   "c:getBool('lantern.test.bindings.sound')"));
}

}  // namespace
