// The core binding module's records, point math, containers, services and constants, driven
// from Lua.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bindings/luab_Lantern.h"
#include "cocoa/CCAutoreleasePool.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "script_support/CCScriptHandlePair.h"
#include "platform/CCFileUtils.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "support/CCNotificationCenter.h"
#include "support/HostDirectories.h"
#include "support/LuaTestState.h"
#include "support/TestHelpers.h"
#include "support/user_default/CCUserDefault.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {

std::vector<std::string> splitResults(const std::string& s)
{
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(item);
    return out;
}

// Numbers compare within a float's precision, everything else exactly.
::testing::AssertionResult sameResults(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> e = splitResults(expected), a = splitResults(actual);
    if (e.size() != a.size())
        return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
    for (size_t i = 0; i < e.size(); ++i)
    {
        char* endE = nullptr;
        char* endA = nullptr;
        const double de = std::strtod(e[i].c_str(), &endE);
        const double da = std::strtod(a[i].c_str(), &endA);
        const bool numbers = *endE == '\0' && *endA == '\0' && !e[i].empty() && !a[i].empty();
        if (numbers ? std::fabs(de - da) > 1e-5 * std::max(1.0, std::fabs(de)) : e[i] != a[i])
            return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
    }
    return ::testing::AssertionSuccess();
}

unsigned liveListeners(lantern::CCScriptEventDispatcher* d)
{
    unsigned n = 0;
    lantern::CCObject* o = nullptr;
    CCARRAY_FOREACH(d->getAllScriptEventListeners(), o)
    {
        n += static_cast<lantern::CCScriptHandlePair*>(o)->removed ? 0 : 1;
    }
    return n;
}

struct Case
{
    const char* expr;
    const char* expected;
};

class LanternCoreBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, luab_Lantern_open(lua->L));
        ASSERT_EQ(0, lua_gettop(lua->L));
        // The Lua engine clears the box of an object that dies; do the same here.
        lua->forwardRemovals();
        ASSERT_EQ("", run("function xy(p) return p.x, p.y end"));
    }

    void TearDown() override
    {
        lua.reset();
        lantern::CCPoolManager::purgePoolManager();
    }

    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_TRUE(sameResults(c->expected, eval(c->expr))) << c->expr;
    }

    std::string eval(const std::string& e) { return lua->eval(e); }
    std::string run(const std::string& c) { return lua->run(c); }

    std::unique_ptr<lantern::test::LuaTestState> lua{new lantern::test::LuaTestState};
};

TEST_F(LanternCoreBindingTest, ColourAndBlendRecords)
{
    const Case cases[] = {
        {"ccColor4B().r, ccColor4B:new_local().a, luab.type(ccColor4B())", "0,0,ccColor4B"},
        {"ccc4(1, 2, 3, 256).r, ccc4(1, 2, 3, 256).a, ccc4(-1, 0, 0, 0).r", "1,0,255"},
        {"ccColor4F().b, ccc4f(0.5, 1, 0, 2).r, ccc4f(0.5, 1, 0, 2).a", "0,0.5,2"},
        {"(function() local c = ccc4BFromccc4F(ccc4f(0.5, 1, 0, 2)); return c.r, c.g, c.b, c.a end)()",
         "127,255,0,254"},
        {"(function() local c = ccc4FFromccc3B(ccc3(255, 0, 51)); return c.r, c.g, c.b, c.a end)()",
         "1,0,0.2,1"},
        {"(function() local c = ccc4FFromccc4B(ccc4(0, 255, 51, 255)); return c.r, c.g, c.b, c.a end)()",
         "0,1,0.2,1"},
        {"ccc4FEqual(ccc4f(1, 2, 3, 4), ccc4f(1, 2, 3, 4)), ccc4FEqual(ccc4f(1, 2, 3, 4), ccc4f(1, 2, 3, 4.5))",
         "true,false"},
        {"ccBlendFunc().src, ccBlendFunc().dst", "0,0"},
        {"(function() local b = ccBlendFunc(); b.src = GL_SRC_ALPHA; b.dst = GL_ONE_MINUS_SRC_ALPHA; "
         "return b.src, b.dst end)()",
         "770,771"},
        {"(function() local c = ccColor4B:new(); c.g = 300; local g = c.g; c:delete(); return g end)()", "44"},
        // Non-finite and huge numbers reach no undefined conversion: NaN gives 0, the rest saturate.
        {"ccc3(0/0, 1/0, -1/0).r, ccc3(0/0, 1/0, -1/0).g, ccc3(0/0, 1/0, -1/0).b", "0,255,0"},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_NE("", run("ccc4FEqual(ccc4f(1, 2, 3, 4), nil)"));
    EXPECT_NE("", run("ccc4BFromccc4F(nil)"));
}

TEST_F(LanternCoreBindingTest, PointMathAgainstHandComputedValues)
{
    const Case cases[] = {
        {"xy(ccpNeg(ccp(1, -2)))", "-1,2"},
        {"xy(ccpAdd(ccp(1, 2), ccp(3, 5)))", "4,7"},
        {"xy(ccpSub(ccp(1, 2), ccp(3, 5)))", "-2,-3"},
        {"xy(ccpMult(ccp(1, 2), 3))", "3,6"},
        {"xy(ccpMidpoint(ccp(0, 0), ccp(4, 6)))", "2,3"},
        {"ccpDot(ccp(1, 2), ccp(3, 4)), ccpCross(ccp(1, 2), ccp(3, 4))", "11,-2"},
        {"xy(ccpPerp(ccp(1, 2)))", "-2,1"},
        {"xy(ccpRPerp(ccp(1, 2)))", "2,-1"},
        {"xy(ccpProject(ccp(2, 2), ccp(1, 0)))", "2,0"},
        {"xy(ccpRotate(ccp(1, 2), ccp(3, 4)))", "-5,10"},
        {"xy(ccpUnrotate(ccp(1, 2), ccp(3, 4)))", "11,2"},
        {"ccpLengthSQ(ccp(3, 4)), ccpLength(ccp(3, 4))", "25,5"},
        {"ccpDistanceSQ(ccp(1, 1), ccp(4, 5)), ccpDistance(ccp(1, 1), ccp(4, 5))", "25,5"},
        {"xy(ccpNormalize(ccp(3, 4)))", "0.6,0.8"},
        {"xy(ccpForAngle(math.pi / 2))", "0,1"},
        {"ccpToAngle(ccp(0, 1))", "1.5707963"},
        {"clampf(5, 10, 0), clampf(-1, 0, 2), clampf(3, 0, 2)", "5,0,2"},
        {"xy(ccpClamp(ccp(5, -5), ccp(0, 0), ccp(2, 2)))", "2,0"},
        {"xy(ccpFromSize(CCSizeMake(3, 4)))", "3,4"},
        {"xy(ccpLerp(ccp(0, 0), ccp(10, 20), 0.5))", "5,10"},
        {"ccpFuzzyEqual(ccp(1, 1), ccp(1.05, 1), 0.1), ccpFuzzyEqual(ccp(1, 1), ccp(1.5, 1), 0.1)", "true,false"},
        {"xy(ccpCompMult(ccp(2, 3), ccp(4, 5)))", "8,15"},
        {"ccpAngleSigned(ccp(1, 0), ccp(0, 1)), ccpAngleSigned(ccp(0, 1), ccp(1, 0))", "1.5707963,-1.5707963"},
        {"ccpAngle(ccp(1, 0), ccp(0, 1))", "1.5707963"},
        {"xy(ccpRotateByAngle(ccp(2, 1), ccp(1, 1), math.pi / 2))", "1,2"},
        {"ccpLineIntersect(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0), 0, 0)", "true,0.5,0.5"},
        // A line given by two equal points: s and t come back as passed.
        {"ccpLineIntersect(ccp(1, 1), ccp(1, 1), ccp(0, 0), ccp(1, 0), 7, 8)", "false,7,8"},
        {"ccpSegmentIntersect(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0)), "
         "ccpSegmentIntersect(ccp(0, 0), ccp(1, 1), ccp(3, 0), ccp(3, 1))",
         "true,false"},
        {"xy(ccpIntersectPoint(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0)))", "1,1"},
        {"xy(ccp('3', 4))", "3,4"},
        {"xy(CCPointFromString('{1.5, 2}'))", "1.5,2"},
        {"xy(CCPointFromString(nil))", "0,0"},
        {"(function() local s = CCSizeFromString('{3, 4}'); return s.width, s.height end)()", "3,4"},
        {"(function() local r = CCRectFromString('{{1, 2}, {3, 4}}'); return r:getMinX(), r:getMaxY() end)()",
         "1,6"},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_EQ("[string \"test\"]:1: error in function 'ccpAdd'.\n     argument #2 is 'nil'; 'value' expected.\n",
              run("ccpAdd(ccp(1, 2), nil)"));
    EXPECT_NE("", run("ccpLineIntersect(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0))"));
}

TEST_F(LanternCoreBindingTest, PointArrayFetchHandsOutACopyOfTheFirstPoint)
{
    ASSERT_EQ("", run("pa = CCPointArray:create(2); pa:add(ccp(1, 2)); pa:add(ccp(3, 4)); pa:insert(ccp(0, 0), 0)"));
    const Case cases[] = {
        {"pa:count(), xy(pa:get(1))", "3,1,2"},
        {"xy(pa:fetchPoints())", "0,0"},
        {"xy(pa:reverse():get(0))", "3,4"},
        {"luab.type(pa:reverse())", "CCPointArray"},
        {"CCPointArray:create(0):fetchPoints()", "nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The copy is the script's own: changing it leaves the list alone.
    ASSERT_EQ("", run("local p = pa:fetchPoints(); p.x = 9"));
    EXPECT_EQ("0", eval("pa:get(0).x"));
}

TEST_F(LanternCoreBindingTest, ContainersRoundTripObjectsAndBoxedValues)
{
    ASSERT_EQ("", run("arr = CCArray:createWithCapacity(4); arr:retain(); "
                      "arr:addObject(CCInteger:create(7)); arr:addObject(CCString:create('seven')); "
                      "arr:addObject(CCBool:create(true)); arr:addObject(CCDouble:create(0.1))"));
    const Case arrayCases[] = {
        {"arr:count(), arr:capacity()", "4,4"},
        {"luab.type(arr:objectAtIndex(0)), arr:objectAtIndex(0):getValue()", "CCInteger,7"},
        {"luab.type(arr:objectAtIndex(1)), arr:objectAtIndex(1):getCString(), arr:objectAtIndex(1):length()",
         "CCString,seven,5"},
        {"arr:objectAtIndex(2):getValue(), arr:lastObject():getValue() == 0.1", "true,true"},
        {"arr:indexOfObject(CCInteger:create(7))", "4294967295"},
        {"arr:indexOfObject(arr:objectAtIndex(3)), arr:containsObject(arr:objectAtIndex(1))", "3,true"},
        {"arr:isEqualToArray(arr), arr:isEqualToArray(CCArray:create())", "true,false"},
        {"CCArray:createWithArray(CCArray:createWithObject(CCString:create('q'))):objectAtIndex(0):getCString()",
         "q"},
        {"CCArray:createWithObject(arr):objectAtIndex(0) == arr", "true"},
    };
    expectCases(std::begin(arrayCases), std::end(arrayCases));

    // Release flags: by default the removed member is released; false or nil keep it.
    ASSERT_EQ("", run("m = CCInteger:new(5); arr:addObject(m)"));
    EXPECT_EQ("2", eval("m:retainCount()"));
    ASSERT_EQ("", run("arr:removeObject(m, nil)"));
    EXPECT_EQ("2,4", eval("m:retainCount(), arr:count()"));
    ASSERT_EQ("", run("m:release(); arr:addObject(m); arr:removeObject(m)"));
    EXPECT_EQ("1,4", eval("m:retainCount(), arr:count()"));
    ASSERT_EQ("", run("arr:exchangeObjectAtIndex(0, 3); arr:reverseObjects(); arr:removeObjectAtIndex(0)"));
    EXPECT_EQ("3,CCDouble", eval("arr:count(), luab.type(arr:objectAtIndex(2))"));
    ASSERT_EQ("", run("m:release(); arr:release()"));
    EXPECT_EQ("[string \"test\"]:1: invalid 'self' in function 'retainCount'", run("m:retainCount()"));

    ASSERT_EQ("", run("d = CCDictionary:create(); d:setObject(CCString:create('a'), 'k'); "
                      "e = CCDictionary:create(); e:setObject(CCFloat:create(0.1), 7)"));
    const Case dictCases[] = {
        {"d:count(), d:objectForKey('k'):getCString(), d:valueForKey('k'):getCString()", "1,a,a"},
        {"d:objectForKey('missing'), d:valueForKey('missing'):length()", "nil,0"},
        {"luab.type(e:objectForKey('7')), e:objectForKey(7):getValue() == 0.1", "CCFloat,false"},
        {"math.abs(e:objectForKey(7):getValue() - 0.1) < 1e-7", "true"},
        {"d:allKeys():objectAtIndex(0):getCString(), CCDictionary:create():allKeys()", "k,nil"},
        {"CCDictionary:createWithDictionary(d):objectForKey('k'):getCString()", "a"},
    };
    expectCases(std::begin(dictCases), std::end(dictCases));
    ASSERT_EQ("", run("d:removeObjectForKey('k'); e:removeObjectForKey(7)"));
    EXPECT_EQ("0,0", eval("d:count(), e:count()"));

    ASSERT_EQ("", run("s = CCSet:create(); s:addObject(CCInteger:create(3))"));
    EXPECT_EQ("1,3,CCInteger", eval("s:count(), s:anyObject():getValue(), luab.type(s:anyObject())"));
}

TEST_F(LanternCoreBindingTest, BoxedValuesStringsAndNilOrHugeArguments)
{
    const Case cases[] = {
        {"CCInteger:create(2.9):getValue(), CCInteger:create(-2.9):getValue()", "2,-2"},
        {"CCInteger:create(0/0):getValue(), CCInteger:create(1e300):getValue()", "0,2147483647"},
        {"CCFloat:create(0.1):getValue() == 0.1, CCDouble:create(0.1):getValue() == 0.1", "false,true"},
        {"CCBool:create(nil):getValue(), CCBool(true):getValue()", "false,true"},
        {"CCString:create(12):getCString(), CCString:create(nil):length()", "12,0"},
        {"CCString:create('42'):intValue(), CCString:create('2.5'):floatValue(), CCString:create('b'):compare('a')",
         "42,2.5,1"},
        {"CCString:create('x'):compare(nil) > 0", "true"},
        {"CCString:create('x'):isEqual(CCString:create('x'))", "true"},
        {"CCString:createWithContentsOfFile('/no/such/file')", "nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_EQ("[string \"test\"]:1: error in function 'create'.\n     argument #2 is '[no object]'; 'boolean' expected.\n",
              run("CCBool:create()"));
    // Owned boxed values live until released.
    ASSERT_EQ("", run("b = CCInteger(4); collectgarbage(); collectgarbage()"));
    EXPECT_EQ("1,4", eval("b:retainCount(), b:getValue()"));
    ASSERT_EQ("", run("b:release()"));
    // Nil strings reach the engine as empty texts, not null pointers.
    lantern::test::StdoutCapture capture;
    EXPECT_EQ("", run("CCLuaLog(nil); CCLuaLog('from lua')"));
    EXPECT_NE(std::string::npos, capture.finish().find("from lua"));
}

TEST_F(LanternCoreBindingTest, ImageDeleteRespectsTheReferenceCount)
{
    ASSERT_EQ("", run("img = CCImage:new(); img:retain()"));
    EXPECT_EQ("[string \"test\"]:1: object still in use in function 'delete'", run("img:delete()"));
    EXPECT_EQ("2,0,false", eval("img:retainCount(), img:getWidth(), img:hasAlpha()"));
    ASSERT_EQ("", run("img:release(); img:delete()"));
    EXPECT_EQ("true", eval("luab.isnull(img)"));
    // Decoding reads no further than the string given, whatever the length says.
    EXPECT_EQ("false", eval("CCImage():initWithImageData('\\137PNG', 100000)"));
    EXPECT_NE("", run("CCImage():initWithImageData(nil, 4)"));
    EXPECT_EQ("0,0", eval("CCImage():getColor4B(1, 1).a, CCImage():getColor4F(5, 5).r"));
}

TEST_F(LanternCoreBindingTest, FileServicesOnATemporaryDirectory)
{
    lantern::test::HostDirectories dirs;
    const std::string bytes("a\0b\0c", 5);
    const std::string path = dirs.bundle().write("data.bin", bytes);
    dirs.bundle().write("empty.txt", "");
    ASSERT_EQ("", run("fu = CCFileUtils:sharedFileUtils()"));
    const Case cases[] = {
        {"luab.type(fu)", "CCFileUtils"},
        {"#fu:getFileData('data.bin'), fu:getFileData('data.bin') == 'a\\0b\\0c'", "5,true"},
        {"fu:getFileData('empty.txt'), fu:getFileData('missing.bin')", "nil,nil"},
        {"fu:getFileDataFromZip('', 'x'), fu:getFileDataFromZip(nil, nil)", "nil,nil"},
        {"fu:isFileExist(fu:fullPathForFilename('data.bin')), fu:isFileExist(nil), fu:isAbsolutePath('/a')",
         "true,false,true"},
        {"fu:getWritablePath():sub(-1)", "/"},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_EQ(path, eval("fu:fullPathForFilename('data.bin')"));
    EXPECT_EQ(dirs.dataDir(), eval("fu:getWritablePath()"));
    EXPECT_EQ("", run("fu:setPopupNotify(false)"));
    EXPECT_EQ("false", eval("fu:isPopupNotify()"));
    EXPECT_EQ("", run("fu:setPopupNotify(true)"));
    EXPECT_EQ("[string \"test\"]:1: error in function 'getFileData'.\n     argument #3 is 'number'; '[no object]' expected.\n",
              run("fu:getFileData('data.bin', 1)"));
}

TEST_F(LanternCoreBindingTest, UserDefaultsFromLua)
{
    lantern::test::HostDirectories dirs;
    ASSERT_EQ("", run("ud = CCUserDefault:sharedUserDefault(); ud:setIntegerForKey('n', 41.7); "
                      "ud:setStringForKey('s', 'text'); ud:setBoolForKey('b', true); ud:setDoubleForKey('d', 0.1); "
                      "ud:setFloatForKey('f', 0.5); ud:flush()"));
    const Case cases[] = {
        {"ud:getIntegerForKey('n'), ud:getStringForKey('s'), ud:getBoolForKey('b'), ud:getDoubleForKey('d')",
         "41,text,true,0.1"},
        {"ud:getFloatForKey('f'), ud:getFloatForKey('none', 2.5)", "0.5,2.5"},
        {"ud:getBoolForKey('none'), ud:getBoolForKey('none', true), ud:getIntegerForKey('none', 3)", "false,true,3"},
        {"ud:getStringForKey('none'), ud:getStringForKey('none', 'dflt')", ",dflt"},
        {"ud:getIntegerForKey(nil), ud:getStringForKey(nil)", "0,"},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_EQ("[string \"test\"]:1: error in function 'getIntegerForKey'.\n     argument #3 is 'string'; 'number' expected.\n",
              run("ud:getIntegerForKey('n', 'x')"));
    // The values reach the store: a fresh instance reads them back.
    lantern::CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(41, lantern::CCUserDefault::sharedUserDefault()->getIntegerForKey("n"));
    EXPECT_EQ("text", lantern::CCUserDefault::sharedUserDefault()->getStringForKey("s"));
    lantern::CCUserDefault::purgeSharedUserDefault();
}

TEST_F(LanternCoreBindingTest, NotificationObserversComponentsAndDispatchers)
{
    ASSERT_EQ("", run("nc = CCNotificationCenter:sharedNotificationCenter(); target = CCArray:create(); "
                      "target:retain(); nc:registerScriptObserver(target, function() end, 'ping'); "
                      "nc:registerScriptObserver(target, function() end, 'ping')"));
    lantern::CCNotificationCenter* nc = lantern::CCNotificationCenter::sharedNotificationCenter();
    EXPECT_GT(nc->getObserverHandlerByName("ping"), 0);
    EXPECT_EQ("CCNotificationCenter", eval("luab.type(nc)"));
    EXPECT_EQ("[string \"test\"]:1: error in function 'registerScriptObserver'.\n     argument #3 is 'nil'; 'value' expected.\n",
              run("nc:registerScriptObserver(target, nil, 'x')"));
    EXPECT_NE("", run("nc:registerScriptObserver(target, 3, 'x')"));
    EXPECT_EQ("", run("nc:postNotification('nobody'); nc:postNotification('nobody', nil); nc:postNotification(nil)"));
    EXPECT_EQ("1,0", eval("nc:removeAllObservers(target), nc:removeAllObservers(target)"));
    EXPECT_EQ(-1, nc->getObserverHandlerByName("ping"));
    ASSERT_EQ("", run("target:release(); CCNotificationCenter:purgeNotificationCenter()"));

    const Case cases[] = {
        {"luab.type(CCComponent:create()), CCComponent:create():getOwner(), CCComponent:create():isEnabled()",
         "CCComponent,nil,true"},
        {"CCComponent:create():getName()", ""},
        {"CCDevice:getDPI() > 0", "true"},
        {"(function() local t = cc_timeval(); local r = CCTime:gettimeofdayLantern(t, nil); "
         "return r, t.tv_sec > 0, CCTime:timersubLantern(t, t), CCTime:timersubLantern(nil, t) end)()",
         "0,true,0,0"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(LanternCoreBindingTest, NodesArriveAsTheirOwnClassAndTakeEventListeners)
{
    lantern::CCLayer* layer = lantern::CCLayer::create();
    layer->retain();
    luabfix_pushusertype_ccobject(lua->L, static_cast<int>(layer->objectId), &layer->scriptId, layer, "CCNode");
    lua_setglobal(lua->L, "layer");
    const Case cases[] = {
        {"luab.type(layer), luab.iskindof(layer, 'CCScriptEventDispatcher'), luab.iskindof(layer, 'CCObject')",
         "CCLayer,true,true"},
        {"luab.iskindof(layer, 'CCNode'), luab.iskindof(layer, 'CCScene')", "true,false"},
    };
    expectCases(std::begin(cases), std::end(cases));
    ASSERT_EQ("", run("f = function() end; h1 = layer:addNodeEventListener(NODE_EVENT, f); "
                      "h2 = layer:addNodeEventListener(NODE_EVENT, f, 3)"));
    EXPECT_EQ("true,true", eval("h1 >= 1, h2 ~= h1"));
    EXPECT_EQ(2u, liveListeners(layer));
    ASSERT_EQ("", run("layer:removeNodeEventListener(h1)"));
    EXPECT_EQ(1u, liveListeners(layer));
    EXPECT_EQ("[string \"test\"]:1: error in function 'addNodeEventListener'.\n     argument #3 is 'table'; "
              "'[not function]' expected.\n",
              run("layer:addNodeEventListener(NODE_EVENT, {})"));
    EXPECT_EQ("[string \"test\"]:1: invalid 'self' in function 'addScriptEventListener'",
              run("CCScriptEventDispatcher.addNodeEventListener(nil, NODE_EVENT, f)"));
    ASSERT_EQ("", run("layer:removeNodeEventListenersByTag(3); layer:removeAllNodeEventListeners()"));
    EXPECT_EQ(0u, liveListeners(layer));

    ASSERT_EQ("", run("c = CCComponent:create(); c:retain(); c:setOwner(layer)"));
    EXPECT_EQ("true,CCLayer", eval("c:getOwner() == layer, luab.type(c:getOwner())"));
    ASSERT_EQ("", run("c:setOwner(nil); c:release()"));
    layer->release();
}

TEST_F(LanternCoreBindingTest, NilPathsAndOddNumbersReachNoUndefinedBehaviour)
{
    lantern::test::HostDirectories dirs;
    lantern::test::StdoutCapture capture;
    const char* calls[] = {
        "CCString:createWithContentsOfFile(nil)",
        "CCArray:createWithContentsOfFile(nil)",
        "CCDictionary:createWithContentsOfFile(nil)",
        "CCDictionary:create():writeToFile(nil)",
        "CCFileUtils:sharedFileUtils():fullPathForFilename(nil)",
        "CCFileUtils:sharedFileUtils():loadFilenameLookupDictionaryFromFile(nil)",
        "CCFileUtils:sharedFileUtils():fullPathFromRelativeFile(nil, nil)",
        "CCFileUtils:sharedFileUtils():addSearchResolutionsOrder(nil)",
        "CCFileUtils:sharedFileUtils():addSearchPath(nil)",
        "CCFileUtils:sharedFileUtils():getFileData(nil)",
        "CCImage():saveToFile(nil)",
        "CCDictionary:create():setObject(CCInteger:create(1), nil)",
        "CCDictionary:create():objectForKey(nil)",
        "CCArray:create():objectAtIndex(0/0)",
        "CCArray:createWithCapacity(-1):count()",
        "CCPointArray:create(1):get(1e300)",
        "CCNotificationCenter:sharedNotificationCenter():removeObserver(nil, nil)",
        "CCNotificationCenter:sharedNotificationCenter():unregisterScriptObserver(nil, nil)",
    };
    for (const char* call : calls)
        EXPECT_EQ("", run(std::string("local r = ") + call)) << call;
    capture.finish();
    ASSERT_EQ("", run("CCNotificationCenter:purgeNotificationCenter()"));

    lantern::CCKeypadDispatcher* keypad = new lantern::CCKeypadDispatcher();
    lantern::CCTouchDispatcher* touch = new lantern::CCTouchDispatcher();
    touch->init();
    luabfix_pushusertype_ccobject(lua->L, static_cast<int>(keypad->objectId), &keypad->scriptId, keypad,
                                  "CCKeypadDispatcher");
    lua_setglobal(lua->L, "keypad");
    luabfix_pushusertype_ccobject(lua->L, static_cast<int>(touch->objectId), &touch->scriptId, touch,
                                  "CCTouchDispatcher");
    lua_setglobal(lua->L, "touch");
    EXPECT_EQ("true,true,false,false", eval("keypad:dispatchKeypadMSG(kTypeBackClicked), "
                                            "keypad:dispatchKeypadMSG(kTypeMenuClicked), keypad:dispatchKeypadMSG(99), "
                                            "keypad:dispatchKeypadMSG(0/0)"));
    EXPECT_EQ("", run("touch:removeAllDelegates()"));
    keypad->release();
    touch->release();
}

TEST_F(LanternCoreBindingTest, ClassesKnowTheirBases)
{
    const Case cases[] = {
        {"luab.iskindof(CCString:create('a'), 'CCObject'), luab.iskindof(CCInteger:create(1), 'CCObject')", "true,true"},
        {"luab.iskindof(CCComponent:create(), 'CCObject'), luab.iskindof(CCPointArray:create(1), 'CCObject')",
         "true,true"},
        {"CCString.retain ~= nil, CCNotificationCenter.release ~= nil, CCUserDefault.release", "true,true,nil"},
        {"CCScriptEventDispatcher.addNodeEventListener ~= nil, CCScriptEventDispatcher.addScriptEventListener",
         "true,nil"},
        {"type(CCDevice), type(CCTouchDispatcher.removeAllDelegates), type(CCKeypadDispatcher.dispatchKeypadMSG)",
         "table,function,function"},
        {"type(CCAction), type(CCActionInterval), type(CCLayerGradient), type(CCScene), type(CCDirector)",
         "table,table,table,table,table"},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_EQ("Attempt to call a non-callable object.", run("local n = CCNode()"));
}

TEST_F(LanternCoreBindingTest, EveryGlobalConstantHasItsValue)
{
    struct Constant
    {
        const char* name;
        double value;
    };
    const Constant constants[] = {
        {"GL_ZERO", 0}, {"GL_ONE", 1}, {"GL_SRC_COLOR", 768}, {"GL_ONE_MINUS_SRC_COLOR", 769},
        {"GL_SRC_ALPHA", 770}, {"GL_ONE_MINUS_SRC_ALPHA", 771}, {"GL_DST_ALPHA", 772}, {"GL_ONE_MINUS_DST_ALPHA", 773},
        {"GL_DST_COLOR", 774}, {"GL_ONE_MINUS_DST_COLOR", 775}, {"kCCVerticalTextAlignmentTop", 0}, {"kCCVerticalTextAlignmentCenter", 1},
        {"kCCVerticalTextAlignmentBottom", 2}, {"kCCTextAlignmentLeft", 0}, {"kCCTextAlignmentCenter", 1}, {"kCCTextAlignmentRight", 2},
        {"NODE_EVENT", 0}, {"NODE_ENTER_FRAME_EVENT", 1}, {"NODE_TOUCH_EVENT", 2}, {"NODE_TOUCH_CAPTURE_EVENT", 3},
        {"MENU_ITEM_CLICKED_EVENT", 4}, {"ACCELERATE_EVENT", 5}, {"KEYPAD_EVENT", 6}, {"kLanguageEnglish", 0},
        {"kLanguageChinese", 1}, {"kLanguageFrench", 2}, {"kLanguageItalian", 3}, {"kLanguageGerman", 4},
        {"kLanguageSpanish", 5}, {"kLanguageRussian", 7}, {"kLanguageKorean", 8}, {"kLanguageJapanese", 9},
        {"kLanguageHungarian", 10}, {"kLanguagePortuguese", 11}, {"kLanguageArabic", 12}, {"kLanguageChineseTW", 13},
        {"kTargetWindows", 0}, {"kTargetLinux", 1}, {"kTargetMacOS", 2}, {"kTargetAndroid", 3},
        {"kTargetIphone", 4}, {"kTargetIpad", 5}, {"kTargetBlackBerry", 6}, {"kTargetNaCl", 7},
        {"kTargetEmscripten", 8}, {"kTargetTizen", 9}, {"kFmtJpg", 0}, {"kFmtPng", 1},
        {"kFmtTiff", 2}, {"kFmtWebp", 3}, {"kFmtRawData", 4}, {"kFmtUnKnown", 5},
        {"kResolutionExactFit", 0}, {"kResolutionNoBorder", 1}, {"kResolutionShowAll", 2}, {"kResolutionFixedHeight", 3},
        {"kResolutionFixedWidth", 4}, {"kResolutionUnKnown", 5}, {"kTypeBackClicked", 1}, {"kTypeMenuClicked", 2},
        {"kCCTexture2DPixelFormat_RGBA8888", 0}, {"kCCTexture2DPixelFormat_RGB888", 1}, {"kCCTexture2DPixelFormat_RGB565", 2}, {"kCCTexture2DPixelFormat_A8", 3},
        {"kCCTexture2DPixelFormat_I8", 4}, {"kCCTexture2DPixelFormat_AI88", 5}, {"kCCTexture2DPixelFormat_RGBA4444", 6}, {"kCCTexture2DPixelFormat_RGB5A1", 7},
        {"kCCTexture2DPixelFormat_PVRTC4", 8}, {"kCCTexture2DPixelFormat_PVRTC2", 9}, {"kCCTexture2DPixelFormat_Default", 0}, {"kTexture2DPixelFormat_RGBA8888", 0},
        {"kTexture2DPixelFormat_RGB888", 1}, {"kTexture2DPixelFormat_RGB565", 2}, {"kTexture2DPixelFormat_A8", 3}, {"kTexture2DPixelFormat_RGBA4444", 6},
        {"kTexture2DPixelFormat_RGB5A1", 7}, {"kTexture2DPixelFormat_Default", 0}, {"kCCTouchesAllAtOnce", 0}, {"kCCTouchesOneByOne", 1},
        {"kCCParticleDurationInfinity", -1}, {"kCCParticleStartSizeEqualToEndSize", -1}, {"kCCParticleStartRadiusEqualToEndRadius", -1}, {"kParticleStartSizeEqualToEndSize", -1},
        {"kParticleDurationInfinity", -1}, {"kCCParticleModeGravity", 0}, {"kCCParticleModeRadius", 1}, {"kCCPositionTypeFree", 0},
        {"kCCPositionTypeRelative", 1}, {"kCCPositionTypeGrouped", 2}, {"TMXLayerAttribNone", 1}, {"TMXLayerAttribBase64", 2},
        {"TMXLayerAttribGzip", 4}, {"TMXLayerAttribZlib", 8}, {"TMXPropertyNone", 0}, {"TMXPropertyMap", 1},
        {"TMXPropertyLayer", 2}, {"TMXPropertyObjectGroup", 3}, {"TMXPropertyObject", 4}, {"TMXPropertyTile", 5},
        {"kCCTMXTileHorizontalFlag", 2147483648.0}, {"kCCTMXTileVerticalFlag", 1073741824}, {"kCCTMXTileDiagonalFlag", 536870912}, {"kCCFlipedAll", 3758096384.0},
        {"kCCFlippedMask", 536870911}, {"CCTMXOrientationOrtho", 0}, {"CCTMXOrientationHex", 1}, {"CCTMXOrientationIso", 2},
        {"kCCProgressTimerTypeRadial", 0}, {"kCCProgressTimerTypeBar", 1}, {"kCCTransitionOrientationLeftOver", 0}, {"kCCTransitionOrientationRightOver", 1},
        {"kCCTransitionOrientationUpOver", 0}, {"kCCTransitionOrientationDownOver", 1}, {"kCCLabelAutomaticWidth", -1}, {"kCCDirectorProjection2D", 0},
        {"kCCDirectorProjection3D", 1}, {"kCCDirectorProjectionCustom", 2}, {"kCCDirectorProjectionDefault", 1}, {"CCControlEventTouchDown", 1},
        {"CCControlEventTouchDragInside", 2}, {"CCControlEventTouchDragOutside", 4}, {"CCControlEventTouchDragEnter", 8}, {"CCControlEventTouchDragExit", 16},
        {"CCControlEventTouchUpInside", 32}, {"CCControlEventTouchUpOutside", 64}, {"CCControlEventTouchCancel", 128}, {"CCControlEventValueChanged", 256},
        {"CCControlStateNormal", 1}, {"CCControlStateHighlighted", 2}, {"CCControlStateDisabled", 4}, {"CCControlStateSelected", 8},
        {"kKeyboardReturnTypeDefault", 0}, {"kKeyboardReturnTypeDone", 1}, {"kKeyboardReturnTypeSend", 2}, {"kKeyboardReturnTypeSearch", 3},
        {"kKeyboardReturnTypeGo", 4}, {"kEditBoxInputModeAny", 0}, {"kEditBoxInputModeEmailAddr", 1}, {"kEditBoxInputModeNumeric", 2},
        {"kEditBoxInputModePhoneNumber", 3}, {"kEditBoxInputModeUrl", 4}, {"kEditBoxInputModeDecimal", 5}, {"kEditBoxInputModeSingleLine", 6},
        {"kEditBoxInputFlagPassword", 0}, {"kEditBoxInputFlagSensitive", 1}, {"kEditBoxInputFlagInitialCapsWord", 2}, {"kEditBoxInputFlagInitialCapsSentence", 3},
        {"kEditBoxInputFlagInitialCapsAllCharacters", 4}, {"kCCScrollViewDirectionNone", -1}, {"kCCScrollViewDirectionHorizontal", 0}, {"kCCScrollViewDirectionVertical", 1},
        {"kCCScrollViewDirectionBoth", 2}, {"kCCTableViewFillTopDown", 0}, {"kCCTableViewFillBottomUp", 1},
    };
    lua_State* L = lua->L;
    for (const Constant& c : constants)
    {
        lua_getglobal(L, c.name);
        EXPECT_EQ(LUA_TNUMBER, lua_type(L, -1)) << c.name;
        EXPECT_EQ(c.value, lua_tonumber(L, -1)) << c.name;
        lua_pop(L, 1);
    }
}

TEST(LanternCoreBindingStackTest, TheLuaStackOpensTheModule)
{
    lantern::CCLuaStack* stack = lantern::CCLuaStack::create();
    stack->retain();
    EXPECT_EQ(1, stack->executeString("return (ccp(1, 2).y == 2 and GL_ONE == 1 and CCArray ~= nil) and 1 or 0"));
    stack->release();
    lantern::CCPoolManager::purgePoolManager();
}

}  // namespace
