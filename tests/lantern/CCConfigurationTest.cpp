/*
 * Checks the key/value store behind CCConfiguration: its typed getters, the GL capabilities added
 * by gatherGPUInfo(), and the merging of property list files. Values come from three sources,
 * namely keys built in at creation, the GL probe and loadConfigFile(), and all of them are read
 * through the same getters. The store is a shared singleton, so the fixture purges it around each
 * test. A recording script engine collects failed assertions as text, which lets a test check
 * misuse and carry on.
 */
#include <gtest/gtest.h>

#include <string>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "platform/CCVersion.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::RecordingScriptEngine;
using lantern::test::StdoutCapture;

namespace {

class ConfigurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Purged first, so the next call builds a new instance without anything an earlier test
        // stored or probed.
        CCConfiguration::purgeConfiguration();
        config = CCConfiguration::sharedConfiguration();
        engine = RecordingScriptEngine::install();
    }
    void TearDown() override
    {
        CCConfiguration::purgeConfiguration();
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    CCConfiguration* config = nullptr;
    RecordingScriptEngine* engine = nullptr;
};

TEST_F(ConfigurationTest, BuildKeysAndTypedGetters)
{
    EXPECT_STREQ(config->getCString("lantern.x.version"), lanternVersion());
    // Each default here is the opposite of the expected answer, so a missing key would fail the
    // check instead of passing by luck.
    EXPECT_FALSE(config->getBool("lantern.x.compiled_with_profiler", true));
    EXPECT_TRUE(config->getBool("lantern.x.compiled_with_gl_state_cache", false));

    EXPECT_EQ(config->getNumber("lantern.x.fps", 60), 60);
    // A numeric string and an integer object are both accepted as numbers: "30" and 30 each read
    // back as 30, where the absent key gave the default 60.
    config->setObject("lantern.x.fps", CCString::create("30"));
    EXPECT_EQ(config->getNumber("lantern.x.fps", 60), 30);
    config->setObject("lantern.x.fps", CCInteger::create(30));
    EXPECT_EQ(config->getNumber("lantern.x.fps", 60), 30.0);

    config->setObject("flag", CCString::create("false"));
    EXPECT_FALSE(config->getBool("flag", true));
    config->setObject("flag", CCString::create("1"));
    EXPECT_TRUE(config->getBool("flag", false));

    const char* fallback = "3d";
    // This compares pointers, not text: for an absent key the caller gets its own default pointer
    // back.
    EXPECT_EQ(config->getCString("lantern.x.gl.projection", fallback), fallback);
    EXPECT_EQ(config->getObject("absent"), nullptr);
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(ConfigurationTest, GetterOfAnotherTypeAssertsAndGivesTheDefault)
{
    config->setObject("f", CCFloat::create(2.5f));  // floats are not numbers here
    config->setObject("i", CCInteger::create(4));
    EXPECT_EQ(config->getNumber("f", 7), 7);
    EXPECT_STREQ(config->getCString("i", "x"), "x");
    EXPECT_TRUE(config->getBool("i", true));
    // One assertion for each of the three reads. The count matters most for getBool, whose answer
    // of true could otherwise be taken for the integer 4 read as a boolean.
    ASSERT_EQ(engine->asserts.size(), 3u);
    for (const std::string& a : engine->asserts) EXPECT_EQ(a, "Key found, but from different type");
}

TEST_F(ConfigurationTest, CapabilitiesBeforeAnyProbe)
{
    // Until gatherGPUInfo() has run, limits read as 0, features as unsupported, and no "gl." key
    // exists.
    EXPECT_EQ(config->getMaxTextureSize(), 0);
    EXPECT_EQ(config->getMaxTextureUnits(), 0);
    EXPECT_FALSE(config->supportsNPOT());
    EXPECT_FALSE(config->supportsShareableVAO());
    EXPECT_FALSE(config->checkForGLExtension(""));
    EXPECT_EQ(config->getObject("gl.vendor"), nullptr);
}

TEST_F(ConfigurationTest, ProbeOnThisGL)
{
    lantern::test::ScopedLogLevel debugLog;
    // The probe queries OpenGL, so a working context has to exist before gatherGPUInfo() is
    // called.
    HeadlessGL gl(4, 4);
    ASSERT_TRUE(gl.ok());
    StdoutCapture out;
    config->gatherGPUInfo();
    EXPECT_EQ(out.finish(), "");  // no GL error from any query

    EXPECT_FALSE(config->supportsPVRTC());
    EXPECT_FALSE(config->supportsBGRA8888());  // the driver names the extension differently
    EXPECT_TRUE(config->supportsNPOT());
    EXPECT_TRUE(config->supportsDiscardFramebuffer());
    EXPECT_TRUE(config->supportsShareableVAO());
    EXPECT_GE(config->getMaxTextureSize(), 2048);
    EXPECT_GE(config->getMaxTextureUnits(), 8);
    // OpenGL ES 2.0 has no fixed-function matrix stacks, so there is no depth to report.
    EXPECT_EQ(config->getMaxModelviewStackDepth(), 0);
    EXPECT_TRUE(config->checkForGLExtension(""));
    EXPECT_TRUE(config->checkForGLExtension("GL_OES_vertex_array_object"));

    // With a start position of 0, rfind can match only at the beginning, which makes this a
    // "starts with" test. The rest of the version text depends on the driver.
    EXPECT_EQ(std::string(config->getCString("gl.version")).rfind("OpenGL ES 2.0", 0), 0u);
    // The probe's results can be read in two ways, through the dedicated getters and as "gl."
    // keys, and the two must agree.
    EXPECT_EQ(config->getNumber("gl.max_texture_size"), config->getMaxTextureSize());
    EXPECT_FALSE(config->getBool("gl.supports_PVRTC", true));
    EXPECT_FALSE(config->getBool("gl.supports_BGRA8888", true));
    EXPECT_TRUE(config->getBool("gl.supports_NPOT"));
    EXPECT_TRUE(config->getBool("gl.supports_discard_framebuffer"));
    EXPECT_TRUE(config->getBool("gl.supports_vertex_array_object"));
    // The number itself varies with the driver, so only the presence and type of the value are
    // checked.
    EXPECT_NE(dynamic_cast<CCInteger*>(config->getObject("gl.max_samples_allowed")), nullptr);

    StdoutCapture dump;
    config->dumpInfo();
    const std::string text = dump.finish();
    EXPECT_EQ(text.rfind("Lantern: ", 0), 0u) << text;
    EXPECT_NE(text.find("<dict>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("gl.supports_PVRTC: false"), std::string::npos) << text;
    EXPECT_NE(text.find("gl.supports_NPOT: true"), std::string::npos);
    EXPECT_NE(text.find(std::string("lantern.x.version: ") + lanternVersion()), std::string::npos);

    // After the purge, config refers to the discarded instance and must not be used. The check
    // asks for the shared instance again, and the new one has not been probed.
    CCConfiguration::purgeConfiguration();
    EXPECT_EQ(CCConfiguration::sharedConfiguration()->getObject("gl.vendor"), nullptr);
}

TEST_F(ConfigurationTest, UnreadableConfigFileChangesNothing)
{
    config->setObject("lantern.x.fps", CCInteger::create(24));
    config->loadConfigFile("/nonexistent/config.plist");
    // The failed load raises exactly one assertion and leaves the keys already set as they were.
    ASSERT_EQ(engine->asserts.size(), 1u);
    EXPECT_EQ(engine->asserts[0], "cannot create dictionary");
    EXPECT_EQ(config->getNumber("lantern.x.fps", 60), 24);
}

TEST_F(ConfigurationTest, ConfigFileAddsKeysAndNeverReplacesOne)
{
    config->setObject("gl.max_texture_size", CCInteger::create(4096));  // as a probe leaves it
    const std::string path = lantern::test::fixturePath("configuration/valid.plist");
    StdoutCapture out;
    config->loadConfigFile(path.c_str());
    std::string log = out.finish();
    EXPECT_NE(log.find("Key already present. Ignoring 'gl.max_texture_size'"), std::string::npos) << log;
    EXPECT_EQ(config->getNumber("gl.max_texture_size"), 4096);
    EXPECT_EQ(config->getNumber("lantern.x.fps", 60), 30);
    EXPECT_STREQ(config->getCString("game.title"), "Moths");
    // Loading a file also makes the director read its settings again: 30 frames per second in the
    // file becomes an interval of 1/30 s.
    EXPECT_DOUBLE_EQ(CCDirector::sharedDirector()->getAnimationInterval(), 1.0 / 30);  // settings reapplied

    StdoutCapture again;
    // On a second load the file collides with the keys it added itself. They are logged and
    // skipped like any other present key.
    config->loadConfigFile(path.c_str());
    log = again.finish();
    EXPECT_NE(log.find("Key already present. Ignoring 'lantern.x.fps'"), std::string::npos) << log;
    EXPECT_EQ(config->getNumber("lantern.x.fps", 60), 30);
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(ConfigurationTest, ConfigFileWithBadLayoutIsIgnored)
{
    struct Case
    {
        const char* file;
        const char* logPrefix;
    } cases[] = {
        {"configuration/format2.plist", "Invalid config format for file: "},
        {"configuration/nodata.plist", "Expected 'data' dict, but not found. Config file: "},
    };
    for (const Case& c : cases) {
        const std::string path = lantern::test::fixturePath(c.file);
        StdoutCapture out;
        config->loadConfigFile(path.c_str());
        // The whole output is compared, so a rejected file must log this one line and nothing
        // else. Unlike an unreadable file, it raises no assertion.
        EXPECT_EQ(out.finish(), std::string("Lantern: ") + c.logPrefix + path + "\n") << c.file;
        EXPECT_EQ(config->getObject("lantern.x.fps"), nullptr) << c.file;
    }
    EXPECT_TRUE(engine->asserts.empty());
}

}  // namespace
