/*
 * Checks that tags and alias set from Lua through the bridge arrive in the host push kit. The kit
 * is one shared object, so the fixture resets it around each test and unregisters the class
 * afterwards; within the test its state carries over from call to call, and the later checks
 * depend on that.
 */
#include <gtest/gtest.h>

#include "platform/linux/HostPushKit.h"
#include "platform/linux/NativeClassRegistry.h"
#include "scripting/lua/LuaStackFixture.h"
#include "sources/PushBridge.h"
#include "support/ScopedLogLevel.h"

namespace lantern {
namespace test {

class PushBridgeTest : public LuaStackFixture
{
protected:
    void SetUp() override
    {
        LuaStackFixture::SetUp();
        HostPushKit::shared().reset();
        PushBridge::registerClassMethods();
    }
    void TearDown() override
    {
        NativeClassRegistry::shared().removeClass("PushBridge");
        HostPushKit::shared().reset();
        LuaStackFixture::TearDown();
    }
};

TEST_F(PushBridgeTest, TagsAndAliasReachThePushKit)
{
    lantern::test::ScopedLogLevel debugLog;
    expectLua("assert(CCLuaObjcBridge.callStaticMethod('PushBridge', 'setTagsAndAlias', {tag = 'vip', alias = 'u1'})) return 1");
    EXPECT_EQ(std::set<std::string>{"vip"}, HostPushKit::shared().tags());
    EXPECT_EQ("u1", HostPushKit::shared().alias());

    expectLua("assert(CCLuaObjcBridge.callStaticMethod('PushBridge', 'setTagsAndAlias', {alias = 'u2'})) return 1");
    // Without a tag the call empties the set, so 'vip' from the call before doesn't linger.
    EXPECT_TRUE(HostPushKit::shared().tags().empty());

    const std::string log = logOf("CCLuaObjcBridge.callStaticMethod('PushBridge', 'setAlias', {alias = 'u3'})");
    // setAlias touches the tags too: it replaces them with this one fixed tag.
    EXPECT_EQ(std::set<std::string>{"all-driftmoor"}, HostPushKit::shared().tags());
    EXPECT_EQ("u3", HostPushKit::shared().alias());
    EXPECT_NE(std::string::npos, log.find("Push kit: alias \"u3\"")) << log;
    EXPECT_NE(std::string::npos, log.find("Push kit: tags [all-driftmoor], alias \"u3\"")) << log;
}

}  // namespace test
}  // namespace lantern
