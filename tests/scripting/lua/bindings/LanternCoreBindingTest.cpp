// The core binding module's records, point math, containers, services and constants, driven
// from Lua.

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "bindings/luab_Lantern.h"
#include "ccTypes.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObjectCensus.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "particle_nodes/CCParticleSystem.h"
#include "script_support/CCScriptHandlePair.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"
#include "platform/CCTime.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/HostSettings.h"
#include "platform/linux/view/CCEGLView.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "support/CCNotificationCenter.h"
#include "support/HeadlessGL.h"
#include "support/HostDirectories.h"
#include "support/LuaTestState.h"
#include "support/TestHelpers.h"
#include "support/user_default/CCUserDefault.h"
#include "tests/scripting/lua/bindings/BindingScript.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {

// Splits a comma-joined result list as eval() answers it. An empty text gives no items, a leading
// comma gives an empty first item (",0" becomes "" and "0"), and nothing is added for an empty
// tail, so "0," gives the single item "0".
std::vector<std::string> splitResults(const std::string& s)
{
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    // getline fails once no characters are left, and that ends the loop. An empty item between two
    // commas still counts, because its delimiter was read.
    while (std::getline(in, item, ','))
        out.push_back(item);
    return out;
}

// Numbers compare within a float's precision, everything else exactly.
::testing::AssertionResult sameResults(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> e = splitResults(expected), a = splitResults(actual);
    // The counts must match before the items are compared, because the loop below indexes both
    // lists with the same i.
    if (e.size() != a.size())
        return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
    for (size_t i = 0; i < e.size(); ++i)
    {
        char* endE = nullptr;
        char* endA = nullptr;
        const double de = std::strtod(e[i].c_str(), &endE);
        const double da = std::strtod(a[i].c_str(), &endA);
        // An item is a number only when strtod consumed all of it. The empty checks matter because
        // strtod on "" stops at once on the terminating zero and would make an empty result equal
        // to 0.
        const bool numbers = *endE == '\0' && *endA == '\0' && !e[i].empty() && !a[i].empty();
        // The tolerance is absolute up to 1 and relative above it. An expected 1.33333 allows
        // about 1.3e-5, so 1.3333334 passes, while an expected 0 accepts the tiny remainder that a
        // float cosine of half pi leaves. Items such as "true" or "nil" must match exactly.
        if (numbers ? std::fabs(de - da) > 1e-5 * std::max(1.0, std::fabs(de)) : e[i] != a[i])
            return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
    }
    return ::testing::AssertionSuccess();
}

// Counts the listeners of a dispatcher that are still active. The tests use this rather than the
// size of the list, so the answer is the same whether or not a removed entry has already left the
// array.
unsigned liveListeners(lantern::CCScriptEventDispatcher* d)
{
    unsigned n = 0;
    lantern::CCObject* o = nullptr;
    CCARRAY_FOREACH(d->getAllScriptEventListeners(), o)
    {
        // An entry flagged as removed adds nothing to the count even while it is still in the
        // list.
        n += static_cast<lantern::CCScriptHandlePair*>(o)->removed ? 0 : 1;
    }
    return n;
}

// One table row. All rows of a table run in order on the same Lua state, so a row that assigns to
// a global affects the rows after it.
struct Case
{
    // A Lua expression list, not a statement. Rows that need statements wrap them in a function
    // that is called on the spot.
    const char* expr;
    // The results in order, joined by commas. A text result that itself contained a comma would be
    // split into two items by sameResults.
    const char* expected;
};

// Runs the binding module on a bare Lua state without the engine installed. Engine assertions are
// therefore not turned into Lua errors here and script observers are not called;
// LanternCoreBindingEngineTest covers both. GoogleTest builds a new fixture for each test, so
// globals set by one test are not seen by the next.
class LanternCoreBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Opening the module must answer 1 and, as the next line checks, leave the Lua stack as
        // empty as it was. A leftover value would shift the stack positions that later native code
        // relies on.
        ASSERT_EQ(1, luab_Lantern_open(lua->L));
        ASSERT_EQ(0, lua_gettop(lua->L));
        // The Lua engine clears the box of an object that dies; do the same here.
        lua->forwardRemovals();
        // xy unpacks a point into two numbers, so that a table row can compare a point result as
        // "x,y".
        ASSERT_EQ("", run("function xy(p) return p.x, p.y end"));
    }

    void TearDown() override
    {
        // The Lua state is closed before the pool is purged, so autoreleased objects that scripts
        // still refer to outlive the Lua values that name them. This explicit reset is also why
        // lua is a pointer and not a plain member.
        lua.reset();
        lantern::CCPoolManager::purgePoolManager();
    }

    // Compares through sameResults, so numbers are matched within a float's precision. A row that
    // needs an exact numeric check has to compare inside Lua and expect "true".
    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_TRUE(sameResults(c->expected, eval(c->expr))) << c->expr;
    }

    // eval answers the results of an expression, while run executes statements and answers "" on
    // success or the text of the error. That is why setup code is wrapped in ASSERT_EQ("",
    // run(...)).
    std::string eval(const std::string& e) { return lua->eval(e); }
    std::string run(const std::string& c) { return lua->run(c); }

    std::unique_ptr<lantern::test::LuaTestState> lua{new lantern::test::LuaTestState};
};

// Colour channels stored as bytes keep the low eight bits of a finite number: 256 reads back as 0,
// -1 as 255 and 300 as 44. Float colours keep what they are given, even above 1.
TEST_F(LanternCoreBindingTest, ColourAndBlendRecords)
{
    // The conversion rows follow from a factor of 255 with the fraction dropped: 0.5 gives 127.5
    // and then 127, while 2 gives 510, which wraps to 254. In the other direction 51 / 255 is 0.2.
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
    // A nil colour must be refused and not read as a null record. Only the presence of an error is
    // checked, not its wording.
    EXPECT_NE("", run("ccc4FEqual(ccc4f(1, 2, 3, 4), nil)"));
    EXPECT_NE("", run("ccc4BFromccc4F(nil)"));
}

// Covers a record whose fields are themselves records. Reading such a field gives a view into the
// owning definition, whereas assigning one copies the value across.
TEST_F(LanternCoreBindingTest, FontDefinitionFieldsAndTheirViews)
{
    // The defaults of an untouched definition: alignment 1 is kCCTextAlignmentCenter and vertical
    // alignment 0 is kCCVerticalTextAlignmentTop. The shadow and stroke types can be named by
    // luab.type, yet have no global of their own, so a script cannot construct them.
    const Case fresh[] = {
        {"d.m_fontName, d.m_fontSize, d.m_alignment, d.m_vertAlignment", ",0,1,0"},
        {"d.m_dimensions.width, d.m_dimensions.height, d.m_fontFillColor.r, d.m_fontFillColor.g, d.m_fontFillColor.b",
         "0,0,255,255,255"},
        {"luab.type(d), luab.type(d.m_shadow), luab.type(d.m_stroke), ccFontShadow, ccFontStroke",
         "ccFontDefinition,ccFontShadow,ccFontStroke,nil,nil"},
        {"ccFontDefinition.delete, luab.type(ccFontDefinition:new_local())", "nil,ccFontDefinition"},
    };
    // Both definitions are globals on purpose: the native pointers taken from them further down
    // stay valid only while Lua still refers to the boxes.
    ASSERT_EQ("", run("d = ccFontDefinition(); src = ccFontDefinition()"));
    expectCases(std::begin(fresh), std::end(fresh));

    // A shadow and a stroke set natively on one definition are copied to another from Lua.
    lua_getglobal(lua->L, "src");
    lantern::ccFontDefinition* src = static_cast<lantern::ccFontDefinition*>(luab_tousertype(lua->L, -1, nullptr));
    // Popping the value does not end the definition, since the global src still holds it.
    lua_pop(lua->L, 1);
    ASSERT_NE(nullptr, src);
    // Scripts have no constructor for a shadow or a stroke, so the source values are set natively.
    // Each differs from zero or false, so a field that was not copied would show up in the checks
    // below.
    src->m_shadow.m_shadowEnabled = true;
    src->m_shadow.m_shadowOffset = lantern::CCSize(3, -4);
    src->m_shadow.m_shadowBlur = 2;
    src->m_shadow.m_shadowOpacity = 0.5f;
    src->m_stroke.m_strokeEnabled = true;
    src->m_stroke.m_strokeColor = lantern::ccc3(1, 2, 3);
    src->m_stroke.m_strokeSize = 1.5f;
    // The size 24.9 is stored as 24. The assignment to m_fontFillColor.g goes through the view
    // returned for the colour and must change d itself, not a temporary copy.
    ASSERT_EQ("", run("d.m_fontName = 'Marker Felt'; d.m_fontSize = 24.9; d.m_alignment = kCCTextAlignmentRight; "
                      "d.m_vertAlignment = kCCVerticalTextAlignmentBottom; d.m_dimensions = CCSize(100, 50); "
                      "d.m_fontFillColor.g = 0; d.m_shadow = src.m_shadow; d.m_stroke = src.m_stroke"));
    lua_getglobal(lua->L, "d");
    const lantern::ccFontDefinition* d =
        static_cast<lantern::ccFontDefinition*>(luab_tousertype(lua->L, -1, nullptr));
    lua_pop(lua->L, 1);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("Marker Felt", d->m_fontName);
    EXPECT_EQ(24, d->m_fontSize);
    EXPECT_EQ(lantern::kCCTextAlignmentRight, d->m_alignment);
    EXPECT_EQ(lantern::kCCVerticalTextAlignmentBottom, d->m_vertAlignment);
    EXPECT_TRUE(d->m_dimensions.equals(lantern::CCSize(100, 50)));
    // White with only green cleared, which proves that the nested write reached the definition and
    // left red and blue alone.
    EXPECT_TRUE(lantern::ccc3BEqual(lantern::ccc3(255, 0, 255), d->m_fontFillColor));
    EXPECT_TRUE(d->m_shadow.m_shadowEnabled);
    EXPECT_TRUE(d->m_shadow.m_shadowOffset.equals(lantern::CCSize(3, -4)));
    EXPECT_EQ(2.0f, d->m_shadow.m_shadowBlur);
    EXPECT_EQ(0.5f, d->m_shadow.m_shadowOpacity);
    EXPECT_TRUE(d->m_stroke.m_strokeEnabled);
    EXPECT_TRUE(lantern::ccc3BEqual(lantern::ccc3(1, 2, 3), d->m_stroke.m_strokeColor));
    EXPECT_EQ(1.5f, d->m_stroke.m_strokeSize);

    // A string field takes nil as an empty text and a number as its digits. The rows change d in
    // place and read it back within the same call.
    const Case assigned[] = {
        {"(function() d.m_fontName = nil; return d.m_fontName end)()", ""},
        {"(function() d.m_fontName = 12; return d.m_fontName end)()", "12"},
        // Numbers that name no alignment are kept as numbers; NaN gives 0.
        {"(function() d.m_alignment = 7; d.m_vertAlignment = 0/0; return d.m_alignment, d.m_vertAlignment end)()",
         "7,0"},
    };
    expectCases(std::begin(assigned), std::end(assigned));
    // For a record field, nil is reported as "'value' expected", while a record of another class
    // is reported with the class name that was wanted.
    EXPECT_EQ("invalid type in variable assignment.\n     value is 'nil'; 'value' expected.\n",
              run("d.m_dimensions = nil"));
    EXPECT_EQ("invalid type in variable assignment.\n     value is 'ccColor3B'; 'ccFontShadow' "
              "expected.\n",
              run("d.m_shadow = ccc3(1, 2, 3)"));
    // Reading a field on the class table rather than on an object has no self to read from, so it
    // must raise and not answer nil.
    EXPECT_EQ("invalid 'self' in accessing variable 'm_fontSize'",
              run("local v = ccFontDefinition.m_fontSize"));
}

// Seconds must survive beyond 32 bits. Fractions are cut toward zero, so -2^40 - 0.5 reads back as
// -2^40, and numbers out of range saturate at the limits of a signed 64-bit integer.
TEST_F(LanternCoreBindingTest, TimevalSecondsHoldSixtyFourBits)
{
    // The large values are compared with == inside Lua, because sameResults would accept an error
    // of one part in a hundred thousand. The row with 1e300 expects 2^63, since the largest 64-bit
    // integer, 2^63 - 1, rounds to that as a double. In the subtraction row 2^33 seconds become
    // 2^33 * 1000 milliseconds, and the 1000 microseconds add 1.
    const Case cases[] = {
        {"(function() local t = cc_timeval(); t.tv_sec = 2^40 + 0.9; return t.tv_sec == 2^40 end)()", "true"},
        {"(function() local t = cc_timeval(); t.tv_sec = -2^40 - 0.5; return t.tv_sec == -2^40 end)()", "true"},
        {"(function() local t = cc_timeval(); t.tv_sec = 1e300; return t.tv_sec == 2^63 end)()", "true"},
        {"(function() local t = cc_timeval(); t.tv_sec = -1/0; return t.tv_sec == -2^63 end)()", "true"},
        {"(function() local t = cc_timeval(); t.tv_sec = 0/0; t.tv_usec = 999999.9; return t.tv_sec, t.tv_usec end)()",
         "0,999999"},
        // Eight thousand million seconds apart, in milliseconds.
        {"(function() local a, b = cc_timeval(), cc_timeval(); a.tv_sec = 2^33; b.tv_sec = 2^34; b.tv_usec = 1000; "
         "return CCTime:timersubLantern(a, b) == 2^33 * 1000 + 1 end)()",
         "true"},
    };
    expectCases(std::begin(cases), std::end(cases));
    ASSERT_EQ("", run("t = cc_timeval(); t.tv_sec = 2^40 + 7"));
    lua_getglobal(lua->L, "t");
    const lantern::cc_timeval* t = static_cast<lantern::cc_timeval*>(luab_tousertype(lua->L, -1, nullptr));
    lua_pop(lua->L, 1);
    ASSERT_NE(nullptr, t);
    // Reads the field natively, so the check does not depend on the getter that the rows above
    // used. The added 7 would be lost if the value passed through a float.
    EXPECT_EQ((int64_t(1) << 40) + 7, t->tv_sec);
    EXPECT_EQ("invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n",
              run("t.tv_sec = 'soon'"));
}

TEST_F(LanternCoreBindingTest, PointMathAgainstHandComputedValues)
{
    // Rotation here is complex multiplication: (1 + 2i)(3 + 4i) is -5 + 10i, and unrotating
    // multiplies by the conjugate, which gives 11 + 2i. clampf(5, 10, 0) answers 5 because swapped
    // bounds are put in order first. Turning (2, 1) about (1, 1) by a quarter moves the offset (1,
    // 0) to (0, 1), hence (1, 2).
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
    // Arguments are numbered from 1 for a plain function, so the nil here is #2. In a call with a
    // colon the object itself is #1, and the first argument that the script writes is #2.
    EXPECT_EQ("[string \"test\"]:1: error in function 'ccpAdd'.\n     argument #2 is 'nil'; 'value' expected.\n",
              run("ccpAdd(ccp(1, 2), nil)"));
    // The two trailing numbers of ccpLineIntersect are required even though the script gets s and
    // t as results: a call without them is refused.
    EXPECT_NE("", run("ccpLineIntersect(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0))"));
}

TEST_F(LanternCoreBindingTest, PointArrayFetchHandsOutACopyOfTheFirstPoint)
{
    // The insertion at index 0 pushes the others back, so the list is (0, 0), (1, 2), (3, 4). That
    // is why get(1) is the first point added and the reversed list starts with (3, 4).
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
    // Index 0 still reads 0 after the fetched point was set to 9.
    EXPECT_EQ("0", eval("pa:get(0).x"));
}

TEST_F(LanternCoreBindingTest, ContainersRoundTripObjectsAndBoxedValues)
{
    // The array is kept in a global and retained, so it lives until the explicit release further
    // down. Its members are 7, 'seven', true and 0.1, at indexes 0 to 3.
    ASSERT_EQ("", run("arr = CCArray:createWithCapacity(4); arr:retain(); "
                      "arr:addObject(CCInteger:create(7)); arr:addObject(CCString:create('seven')); "
                      "arr:addObject(CCBool:create(true)); arr:addObject(CCDouble:create(0.1))"));
    // Lookup goes by identity, not by value: a new CCInteger of 7 is not found although index 0
    // holds an equal one, and "not found" is the largest unsigned 32-bit number, 4294967295. The
    // row on the object at index 3 shows the match by identity.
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
    // One reference comes from new and one from the array.
    EXPECT_EQ("2", eval("m:retainCount()"));
    // With nil as the release flag the array drops the member but not its reference, so the count
    // stays at 2 while the array is back to four members. The script now owns both references.
    ASSERT_EQ("", run("arr:removeObject(m, nil)"));
    EXPECT_EQ("2,4", eval("m:retainCount(), arr:count()"));
    // Releasing takes the count from 2 to 1, adding takes it to 2, and a removal with the default
    // flag brings it back to 1.
    ASSERT_EQ("", run("m:release(); arr:addObject(m); arr:removeObject(m)"));
    EXPECT_EQ("1,4", eval("m:retainCount(), arr:count()"));
    // Swapping 0 and 3 gives 0.1, 'seven', true, 7, and reversing gives 7, true, 'seven', 0.1.
    // After the first is removed three members are left, with the CCDouble at index 2.
    ASSERT_EQ("", run("arr:exchangeObjectAtIndex(0, 3); arr:reverseObjects(); arr:removeObjectAtIndex(0)"));
    EXPECT_EQ("3,CCDouble", eval("arr:count(), luab.type(arr:objectAtIndex(2))"));
    // This releases the last reference to m while the Lua variable still exists. The next line
    // checks that using it raises a Lua error and does not touch the dead object.
    ASSERT_EQ("", run("m:release(); arr:release()"));
    EXPECT_EQ("[string \"test\"]:1: invalid 'self' in function 'retainCount'", run("m:retainCount()"));

    // The first dictionary is keyed by strings and the second by integers, so that lookup is
    // covered for both kinds of key.
    ASSERT_EQ("", run("d = CCDictionary:create(); d:setObject(CCString:create('a'), 'k'); "
                      "e = CCDictionary:create(); e:setObject(CCFloat:create(0.1), 7)"));
    // A missing key gives nil from objectForKey but an empty string object from valueForKey. The
    // numeric text '7' finds the integer key 7. CCFloat holds 0.1 in single precision, so it is
    // not equal to Lua's double 0.1 but lies within 1e-7 of it.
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
    // Integers are cut toward zero, NaN becomes 0 and 1e300 stops at the largest 32-bit integer.
    // Comparing the CCFloat and the CCDouble with 0.1 shows which of them keeps the full double.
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
    // An explicit nil counts as false, as in the table above, but leaving the argument out is an
    // error. The two cases differ only in the number of arguments on the stack.
    EXPECT_EQ("[string \"test\"]:1: error in function 'create'.\n     argument #2 is '[no object]'; 'boolean' expected.\n",
              run("CCBool:create()"));
    // Owned boxed values live until released.
    ASSERT_EQ("", run("b = CCInteger(4); collectgarbage(); collectgarbage()"));
    // The count of 1 belongs to the script: neither the collector nor a pool gives it back, which
    // is why the release below is needed.
    EXPECT_EQ("1,4", eval("b:retainCount(), b:getValue()"));
    ASSERT_EQ("", run("b:release()"));
    // Nil strings reach the engine as empty texts, not null pointers.
    lantern::test::StdoutCapture capture;
    EXPECT_EQ("", run("CCLuaLog(nil); CCLuaLog('from lua')"));
    EXPECT_NE(std::string::npos, capture.finish().find("from lua"));
}

TEST_F(LanternCoreBindingTest, ImageDeleteRespectsTheReferenceCount)
{
    // new gives the first reference and retain the second. Deleting is only allowed once the
    // script holds the last one.
    ASSERT_EQ("", run("img = CCImage:new(); img:retain()"));
    EXPECT_EQ("[string \"test\"]:1: object still in use in function 'delete'", run("img:delete()"));
    // The refused delete must leave the image as it was, with both references still counted.
    EXPECT_EQ("2,0,false", eval("img:retainCount(), img:getWidth(), img:hasAlpha()"));
    ASSERT_EQ("", run("img:release(); img:delete()"));
    // After a successful delete the Lua variable remains, but its box is cleared, so luab.isnull
    // can tell that the object has gone.
    EXPECT_EQ("true", eval("luab.isnull(img)"));
    // Decoding reads no further than the string given, whatever the length says.
    EXPECT_EQ("false", eval("CCImage():initWithImageData('\\137PNG', 100000)"));
    EXPECT_NE("", run("CCImage():initWithImageData(nil, 4)"));
    // Reading a pixel of an image that has no data answers zeros rather than reading outside a
    // buffer.
    EXPECT_EQ("0,0", eval("CCImage():getColor4B(1, 1).a, CCImage():getColor4F(5, 5).r"));
}

TEST_F(LanternCoreBindingTest, FileServicesOnATemporaryDirectory)
{
    // Provides the bundle and data directories that the file utilities use during this test. It
    // must stay in scope until the last call that resolves a path.
    lantern::test::HostDirectories dirs;
    // The length is given explicitly because building the string from the literal alone would stop
    // at the first zero byte and leave only "a".
    const std::string bytes("a\0b\0c", 5);
    const std::string path = dirs.bundle().write("data.bin", bytes);
    dirs.bundle().write("empty.txt", "");
    ASSERT_EQ("", run("fu = CCFileUtils:sharedFileUtils()"));
    // An empty file and a missing one both give nil, so a script cannot tell them apart by the
    // result. The byte comparison in Lua shows that zero bytes come through getFileData intact.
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
    // The flag belongs to the shared instance, so it is switched back on and not left off for code
    // that runs later.
    EXPECT_EQ("", run("fu:setPopupNotify(true)"));
    // Surplus arguments are refused too. With self as #1 and the file name as #2, the extra number
    // is #3.
    EXPECT_EQ("[string \"test\"]:1: error in function 'getFileData'.\n     argument #3 is 'number'; '[no object]' expected.\n",
              run("fu:getFileData('data.bin', 1)"));
}

TEST_F(LanternCoreBindingTest, UserDefaultsFromLua)
{
    lantern::test::HostDirectories dirs;
    // The integer setter cuts 41.7 to 41. Everything is flushed so that the second half of the
    // test can read it back from the store.
    ASSERT_EQ("", run("ud = CCUserDefault:sharedUserDefault(); ud:setIntegerForKey('n', 41.7); "
                      "ud:setStringForKey('s', 'text'); ud:setBoolForKey('b', true); ud:setDoubleForKey('d', 0.1); "
                      "ud:setFloatForKey('f', 0.5); ud:flush()"));
    // A missing key answers the default when one is passed, and otherwise false, 0 or an empty
    // text according to the getter. A nil key behaves like a missing one.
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
    // Drops the instance that was loaded from the temporary directories before they go out of
    // scope.
    lantern::CCUserDefault::purgeSharedUserDefault();
}

TEST_F(LanternCoreBindingTest, NotificationObserversComponentsAndDispatchers)
{
    // The second registration uses the same target and name as the first and must not add another
    // observer. The removal count of 1 below depends on this.
    ASSERT_EQ("", run("nc = CCNotificationCenter:sharedNotificationCenter(); target = CCArray:create(); "
                      "target:retain(); nc:registerScriptObserver(target, function() end, 'ping'); "
                      "nc:registerScriptObserver(target, function() end, 'ping')"));
    lantern::CCNotificationCenter* nc = lantern::CCNotificationCenter::sharedNotificationCenter();
    // A positive id means that a handler is registered under the name; after the removal the same
    // call answers -1.
    EXPECT_GT(nc->getObserverHandlerByName("ping"), 0);
    EXPECT_EQ("CCNotificationCenter", eval("luab.type(nc)"));
    EXPECT_EQ("[string \"test\"]:1: error in function 'registerScriptObserver'.\n     argument #3 is 'nil'; 'value' expected.\n",
              run("nc:registerScriptObserver(target, nil, 'x')"));
    EXPECT_NE("", run("nc:registerScriptObserver(target, 3, 'x')"));
    // These posts go to names that nobody observes, as no engine is installed here to call a
    // handler. Delivery itself is tested in ScriptObserversReceivePostsWithTheirObject.
    EXPECT_EQ("", run("nc:postNotification('nobody'); nc:postNotification('nobody', nil); nc:postNotification(nil)"));
    // The first call answers how many observers it removed, the second finds none left.
    EXPECT_EQ("1,0", eval("nc:removeAllObservers(target), nc:removeAllObservers(target)"));
    EXPECT_EQ(-1, nc->getObserverHandlerByName("ping"));
    ASSERT_EQ("", run("target:release(); CCNotificationCenter:purgeNotificationCenter()"));

    // A nil time makes the subtraction answer 0, the same as the difference of a time with itself,
    // so neither row depends on the clock.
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
    // create returns an autoreleased layer. The extra reference keeps it alive whatever happens to
    // the pool, and is given back on the last line of the test.
    layer->retain();
    // The push names only CCNode as the type, yet the rows below expect CCLayer: the object's own
    // class wins over the declared one. The ids passed here tie the object to its Lua box.
    luabfix_pushusertype_ccobject(lua->L, static_cast<int>(layer->objectId), &layer->scriptId, layer, "CCNode");
    lua_setglobal(lua->L, "layer");
    const Case cases[] = {
        {"luab.type(layer), luab.iskindof(layer, 'CCScriptEventDispatcher'), luab.iskindof(layer, 'CCObject')",
         "CCLayer,true,true"},
        {"luab.iskindof(layer, 'CCNode'), luab.iskindof(layer, 'CCScene')", "true,false"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The same Lua function is registered twice and must give two different handles, so that one
    // can be removed without the other. The second registration carries tag 3.
    ASSERT_EQ("", run("f = function() end; h1 = layer:addNodeEventListener(NODE_EVENT, f); "
                      "h2 = layer:addNodeEventListener(NODE_EVENT, f, 3)"));
    EXPECT_EQ("true,true", eval("h1 >= 1, h2 ~= h1"));
    EXPECT_EQ(2u, liveListeners(layer));
    ASSERT_EQ("", run("layer:removeNodeEventListener(h1)"));
    // Only h1 has gone; the listener with tag 3 still counts.
    EXPECT_EQ(1u, liveListeners(layer));
    EXPECT_EQ("[string \"test\"]:1: error in function 'addNodeEventListener'.\n     argument #3 is 'table'; "
              "'[not function]' expected.\n",
              run("layer:addNodeEventListener(NODE_EVENT, {})"));
    // The error names addScriptEventListener although the script called addNodeEventListener, so a
    // text search for this message has to use the former name.
    EXPECT_EQ("[string \"test\"]:1: invalid 'self' in function 'addScriptEventListener'",
              run("CCScriptEventDispatcher.addNodeEventListener(nil, NODE_EVENT, f)"));
    // The removal by tag already takes the last listener, so removeAllNodeEventListeners also runs
    // on an empty list.
    ASSERT_EQ("", run("layer:removeNodeEventListenersByTag(3); layer:removeAllNodeEventListeners()"));
    EXPECT_EQ(0u, liveListeners(layer));

    ASSERT_EQ("", run("c = CCComponent:create(); c:retain(); c:setOwner(layer)"));
    EXPECT_EQ("true,CCLayer", eval("c:getOwner() == layer, luab.type(c:getOwner())"));
    // The owner is cleared before the layer is released, so the component is not left pointing at
    // a layer that has ended.
    ASSERT_EQ("", run("c:setOwner(nil); c:release()"));
    layer->release();
}

TEST_F(LanternCoreBindingTest, NilPathsAndOddNumbersReachNoUndefinedBehaviour)
{
    lantern::test::HostDirectories dirs;
    // Catches whatever the calls below print, so the test log stays readable. Nothing in the
    // captured text is checked.
    lantern::test::StdoutCapture capture;
    // Each of these must return to Lua without raising. The bare state matters: with the engine
    // installed, some of the same nil paths raise an assertion, as
    // NilPathsMeetTheFileUtilitiesAssertions expects.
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

    // Both dispatchers are created here rather than taken from a director. The references from new
    // are given back at the end of the test, after the last script call that uses the globals.
    lantern::CCKeypadDispatcher* keypad = new lantern::CCKeypadDispatcher();
    lantern::CCTouchDispatcher* touch = new lantern::CCTouchDispatcher();
    touch->init();
    luabfix_pushusertype_ccobject(lua->L, static_cast<int>(keypad->objectId), &keypad->scriptId, keypad,
                                  "CCKeypadDispatcher");
    lua_setglobal(lua->L, "keypad");
    luabfix_pushusertype_ccobject(lua->L, static_cast<int>(touch->objectId), &touch->scriptId, touch,
                                  "CCTouchDispatcher");
    lua_setglobal(lua->L, "touch");
    // Only the two named key types are dispatched, and they answer true even with no delegate
    // added. 99 is no key type, and NaN does not turn into one, as the types start at 1.
    EXPECT_EQ("true,true,false,false", eval("keypad:dispatchKeypadMSG(kTypeBackClicked), "
                                            "keypad:dispatchKeypadMSG(kTypeMenuClicked), keypad:dispatchKeypadMSG(99), "
                                            "keypad:dispatchKeypadMSG(0/0)"));
    EXPECT_EQ("", run("touch:removeAllDelegates()"));
    keypad->release();
    touch->release();
}

TEST_F(LanternCoreBindingTest, ClassesKnowTheirBases)
{
    // Inherited members are looked up on the class tables themselves. CCUserDefault has no
    // release, so a script cannot drop the shared instance that way, and addScriptEventListener is
    // not offered under that name.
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
    // CCNode can be made by create but not by calling the class, unlike CCInteger or CCImage.
    EXPECT_EQ("Attempt to call a non-callable object.", run("local n = CCNode()"));
}

TEST_F(LanternCoreBindingTest, AnObjectGivenAnotherMetatablePassesNoCheck)
{
    // debug.setmetatable hands an object another class's methods and fields; each check reads
    // the class its box was given instead.
    ASSERT_EQ("", run("arrmt, nodemt = getmetatable(CCArray:create()), getmetatable(CCNode:create()) "
                      "spritemt, pointmt = getmetatable(CCSprite:create()), getmetatable(ccp(0, 0)) "
                      "function forged(o, mt) debug.setmetatable(o, mt) return o end "
                      "function fails(f) local ok, e = pcall(f) "
                      "return ok and 'passed' or (string.gsub(e, '^[^\\n]-:%d+: ', '')) end"));
    // The middle part of the message when the forged object is self. Each row adds the function
    // name before it and the expected class after it.
    const std::string self = "\n     invalid 'self': an object given another metatable; ";
    // The same for an argument. It is #2 because self comes first.
    const std::string arg2 = "\n     argument #2 is an object given another metatable; ";
    // The rows cover forged objects as self, as an argument and in reads and writes of fields. A
    // cast gives nil for one rather than an error, and a box given its right metatable back works
    // again, so the check looks at the state at the time of the call.
    const struct
    {
        const char* code;
        // A std::string, since most rows build the text from the shared parts above.
        std::string expected;
    } cases[] = {
        {"local n = forged(CCNode:create(), arrmt) n:addObject(n)",
         "error in function 'addObject'." + self + "'CCArray' expected.\n"},
        {"forged(CCNode:create(), spritemt):setTextureRect(CCRect(0, 0, 1, 1))",
         "error in function 'setTextureRect'." + self + "'CCSprite' expected.\n"},
        {"forged(CCSprite:create(), nodemt):setPosition(1, 2)",
         "error in function 'setPosition'." + self + "'CCNode' expected.\n"},
        {"CCArray:create():addObject(forged(CCNode:create(), arrmt))",
         "error in function 'addObject'." + arg2 + "'CCObject' expected.\n"},
        {"CCNode:create():addChild(forged(CCSprite:create(), nodemt))",
         "error in function 'addChild'." + arg2 + "'CCNode' expected.\n"},
        {"local p = forged(CCSize(1, 2), pointmt) return p.x", "invalid 'self' in accessing variable 'x'"},
        {"forged(CCSize(1, 2), pointmt).y = 5", "invalid 'self' in accessing variable 'y'"},
        // The row that raises for setPosition takes two numbers.
        {"CCNode:create():setPosition(forged(CCSize(1, 2), pointmt))",
         "error in function 'setPosition'.\n     argument #2 is 'CCPoint'; 'number' expected.\n"},
        {"CCNode:create():setContentSize(forged(ccp(1, 2), getmetatable(CCSize(0, 0))))",
         "error in function 'setContentSize'." + arg2 + "'CCSize' expected.\n"},
        {"assert(luab.cast(forged(CCNode:create(), arrmt), 'CCArray') == nil)", "passed"},
        {"CCArray:create():addObject(forged(CCNode:create(), nil))",
         "error in function 'addObject'.\n     argument #2 is 'userdata'; 'CCObject' expected.\n"},
        {"local n = forged(CCNode:create(), arrmt) debug.setmetatable(n, nodemt) n:setPosition(3, 4) "
         "assert(n:getPositionX() == 3)",
         "passed"},
        // The first call leaves the sprite's class remembered as a node: the forged box must
        // not be answered from that.
        {"local s = CCSprite:create() s:setPosition(1, 2) forged(s, nodemt):setPosition(3, 4)",
         "error in function 'setPosition'." + self + "'CCNode' expected.\n"},
    };
    // Each row is wrapped in fails(), which answers "passed" or the error without its position
    // prefix, so the expected texts hold no line numbers.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, eval(std::string("fails(function() ") + c.code + " end)")) << c.code;
}

TEST_F(LanternCoreBindingTest, EngineTypesMapToTheirLuaNames)
{
    // Keeping a reference to the type_info is fine, because typeid refers to an object that lasts
    // until the program ends.
    struct Mapping { const std::type_info& type; const char* name; };
    // The Lua name need not equal the C++ name: sCCParticle maps to tCCParticle and _ccColor3B to
    // ccColor3B.
    const Mapping cases[] = {
        {typeid(lantern::sCCParticle), "tCCParticle"},
        {typeid(lantern::_ccColor3B), "ccColor3B"},
        {typeid(lantern::CCAffineTransform), "CCAffineTransform"},
        {typeid(lantern::CCLayer), "CCLayer"},
    };
    for (const Mapping& c : cases)
    {
        const char* got = luabfix_get_type_mapping(c.type);
        // A type without a mapping gives null, which is replaced by a readable text for the
        // failure message.
        EXPECT_STREQ(c.name, got ? got : "(none)");
    }
}

TEST_F(LanternCoreBindingTest, EveryGlobalConstantHasItsValue)
{
    struct Constant
    {
        const char* name;
        // A double, as Lua numbers are. It holds values above the signed 32-bit range exactly,
        // such as 3758096384.
        double value;
    };
    // kCCFlipedAll is the sum of the three tile flags, 2147483648 + 1073741824 + 536870912, and
    // kCCFlippedMask covers the 29 bits below them. The languages skip 6, which getCurrentLanguage
    // still answers for "nl" in a later test. Several names share a value, for example the Default
    // pixel format and RGBA8888.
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
        // The type is checked separately because lua_tonumber answers 0 for nil, so a missing
        // constant whose value should be 0 would otherwise pass.
        EXPECT_EQ(LUA_TNUMBER, lua_type(L, -1)) << c.name;
        EXPECT_EQ(c.value, lua_tonumber(L, -1)) << c.name;
        // Popped on each round, so the stack does not grow with the length of the table.
        lua_pop(L, 1);
    }
}

// The least an application needs to be constructed, so that a script can reach one through
// CCApplication:sharedApplication().
class HeadlessApplication : public lantern::CCApplication
{
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Scripts run by the installed Lua engine: observers are called back and engine assertions
// become Lua errors.
class LanternCoreBindingEngineTest : public ::testing::Test, public lantern::test::BindingScript
{
protected:
    void SetUp() override { install(); }

    void TearDown() override
    {
        // Checked first, while L still belongs to the installed engine: a test that leaves values
        // on the Lua stack fails here.
        EXPECT_EQ(0, lua_gettop(L));
        // The notification centre goes while the engine is still installed, because its script
        // observers hold handler ids that belong to that engine. The pool is purged last, after
        // the engine has gone.
        lantern::CCNotificationCenter::purgeNotificationCenter();
        uninstall();
        lantern::host::HostSettings::shared().reset();
        lantern::CCPoolManager::purgePoolManager();
    }

    /** Runs code as the engine runs a script; "" or the text of the error it raised. */
    std::string run(const std::string& code)
    {
        // Seven is the length of "error: ". A result of "error: no" becomes "no", and anything
        // without the prefix, such as "", is returned unchanged. Tests can therefore state errors
        // in the same form as in the first fixture.
        const std::string result = statements(code);
        return result.compare(0, 7, "error: ") == 0 ? result.substr(7) : result;
    }
};

TEST_F(LanternCoreBindingEngineTest, ScriptObserversReceivePostsWithTheirObject)
{
    // Handler ids that exist before the test are subtracted, so the checks hold whatever the
    // engine itself has registered.
    const int baseline = handlerCount();
    ASSERT_EQ("", run("events = {}; nc = CCNotificationCenter:sharedNotificationCenter(); "
                      "a = CCArray:create(); a:retain(); b = CCArray:create(); b:retain(); "
                      "local function observer(tag) return function(name, obj) events[#events + 1] = tag .. ':' .. "
                      "name .. ':' .. (obj and luab.type(obj) .. '=' .. obj:getValue() or 'nil') end end; "
                      "nc:registerScriptObserver(a, observer('a'), 'SCORE'); "
                      "nc:registerScriptObserver(b, observer('b'), 'SCORE'); "
                      "nc:registerScriptObserver(b, observer('refused'), 'SCORE'); "
                      "nc:registerScriptObserver(b, observer('b'), 'LEVEL')"));
    // Four registrations, but only three ids kept: the second one of b for 'SCORE' is refused and
    // its handler must not be held on to.
    EXPECT_EQ(baseline + 3, handlerCount());
    // Three of the four posts are 'SCORE', each reaching a and then b in the order of
    // registration, which gives six events. A missing object and a nil one both arrive as nil.
    ASSERT_EQ("", run("nc:postNotification('SCORE', CCInteger:create(7)); nc:postNotification('SCORE'); "
                      "nc:postNotification('OTHER'); nc:postNotification('SCORE', nil)"));
    EXPECT_EQ("a:SCORE:CCInteger=7|b:SCORE:CCInteger=7|a:SCORE:nil|b:SCORE:nil|a:SCORE:nil|b:SCORE:nil",
              eval("table.concat(events, '|')"));
    ASSERT_EQ("", run("events = {}; nc:unregisterScriptObserver(a, 'SCORE'); nc:postNotification('SCORE')"));
    EXPECT_EQ("b:SCORE:nil", eval("table.concat(events, '|')"));
    // Observer b was registered for 'SCORE' and for 'LEVEL', so two are removed, and the post that
    // follows reaches nobody.
    ASSERT_EQ("", run("events = {}; removed = nc:removeAllObservers(b); nc:postNotification('SCORE')"));
    EXPECT_EQ("2,0", eval("removed, #events"));
    // Every observer has gone, and each handler id with it.
    lantern::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(baseline, handlerCount());
    ASSERT_EQ("", run("a:release(); b:release()"));
}

// A plain push (a pointer result, a cast) of an engine object, under a base of its class or
// under a type without a class of its own: once the object ends, the value reads as gone, as
// self and as an argument.
TEST_F(LanternCoreBindingEngineTest, APlainPushOfAnEngineObjectReadsAsGoneOnceItEnds)
{
    // A pool of the test's own, so that popping it ends the layer at a known point between the two
    // groups of checks.
    lantern::CCPoolManager::sharedPoolManager()->push();
    lantern::CCLayer* layer = lantern::CCLayer::create();
    // The pointer is cast to the common base first, so the push has only the object itself to tell
    // that it is a layer. The same object then goes in a second time under an unrelated type name.
    luab_pushusertype(L, static_cast<lantern::CCObject*>(layer), "CCNode");
    lua_setglobal(L, "asBase");
    luab_pushusertype(L, static_cast<lantern::CCObject*>(layer), "CCTextureAtlas");
    lua_setglobal(L, "asClassless");
    EXPECT_EQ("CCLayer,false", eval("luab.type(asBase), luab.isnull(asClassless)"));
    lantern::CCPoolManager::sharedPoolManager()->pop();  // the layer's one reference
    EXPECT_EQ("true,true", eval("luab.isnull(asBase), luab.isnull(asClassless)"));
    // As self the ended object gives the usual error, while as an argument it is named as a
    // released object. Neither path may follow the old pointer.
    EXPECT_EQ("invalid 'self' in function 'getTag'", run("asBase:getTag()"));
    EXPECT_EQ("error in function 'addObject'.\n     argument #2 is a released object.\n",
              run("CCArray:create():addObject(asBase)"));
    ASSERT_EQ("", run("asBase, asClassless = nil, nil"));
}

/** A keypad delegate that counts its back keys: it may fail an engine assertion on one, or ask
 *  the dispatcher to remove it and add another. */
class KeyCounter : public lantern::CCObject, public lantern::CCKeypadDelegate
{
public:
    void keyBackClicked() override
    {
        // Counted before anything can fail, so a key that ends in the assertion below is still
        // included in backs.
        ++backs;
        if (fails)
            CCAssert(false, "the key is refused");
        // Changes the delegate list from inside a dispatch that is going through it. Clearing
        // leaveFor makes this happen once only.
        if (leaveFor)
        {
            dispatcher->removeDelegate(this);
            dispatcher->addDelegate(leaveFor);
            leaveFor = nullptr;
        }
    }
    int backs = 0;
    bool fails = false;
    // Must be set before leaveFor is, since keyBackClicked uses it without a check.
    lantern::CCKeypadDispatcher* dispatcher = nullptr;
    KeyCounter* leaveFor = nullptr;
};

// A Lua error unwinding through a script's key dispatch: the changes asked for during it are
// made, and the next dispatch runs.
TEST_F(LanternCoreBindingEngineTest, ALuaErrorThroughAKeyDispatchLeavesTheNextOneRunning)
{
    lantern::CCKeypadDispatcher* keypad = new lantern::CCKeypadDispatcher();
    KeyCounter* leaving = new KeyCounter();
    KeyCounter* failing = new KeyCounter();
    KeyCounter* late = new KeyCounter();
    leaving->dispatcher = keypad;
    leaving->leaveFor = late;
    failing->fails = true;
    // The order matters: leaving has to ask for its changes before failing raises the error that
    // cuts the dispatch short.
    keypad->addDelegate(leaving);
    keypad->addDelegate(failing);
    setGlobal("keypad", keypad, "CCKeypadDispatcher");
    // pcall catches the error inside the script, so the test can see both that the call failed and
    // why. find searches for plain text because of its last argument.
    EXPECT_EQ("false,true", eval("(function() local ok, e = pcall(keypad.dispatchKeypadMSG, keypad, kTypeBackClicked) "
                                 "return ok, tostring(e):find('the key is refused', 1, true) ~= nil end)()"));
    EXPECT_EQ(keypad->getDelegates()->count(), 2u);  // the failing one and the late one

    failing->fails = false;
    // The second dispatch reaches failing, which no longer raises, and late. The totals are
    // therefore 1 for leaving, which left after the first key, 2 for failing and 1 for late.
    EXPECT_EQ("true", eval("keypad:dispatchKeypadMSG(kTypeBackClicked)"));
    EXPECT_EQ(leaving->backs, 1);
    EXPECT_EQ(failing->backs, 2);
    EXPECT_EQ(late->backs, 1);
    for (KeyCounter* counter : {leaving, failing, late})
        counter->release();
    keypad->release();
}

TEST_F(LanternCoreBindingEngineTest, NilPathsMeetTheFileUtilitiesAssertions)
{
    // With the engine installed, the assertions on a nil path reach the script as errors. The
    // texts differ by entry point: some calls check their own parameters, others only meet the
    // check in the path lookup. The loop searches within the message, so any position prefix is
    // ignored.
    const Case cases[] = {
        {"CCFileUtils:sharedFileUtils():getFileData(nil)", "Invalid parameters."},
        {"CCFileUtils:sharedFileUtils():fullPathForFilename(nil)", "CCFileUtils: Invalid path"},
        {"CCFileUtils:sharedFileUtils():loadFilenameLookupDictionaryFromFile(nil)", "CCFileUtils: Invalid path"},
        {"CCImage():initWithImageFile(nil)", "CCFileUtils: Invalid path"},
        {"CCImage():initWithImageFileThreadSafe(nil, kFmtPng)", "Invalid parameters."},
    };
    for (const Case& c : cases)
        EXPECT_NE(std::string::npos, run(std::string("local r = ") + c.expr).find(std::string("ASSERT FAILED ON LUA "
                                                                                             "EXECUTE: ") +
                                                                                 c.expected))
            << c.expr;
}

// A deep copy of a container that holds an object that cannot be copied raises, and gives up
// what it had copied so far (a tile layer copies its map's properties this way).
TEST_F(LanternCoreBindingEngineTest, ACopyThatRaisesLeavesNoHalfMadeContainer)
{
    // The census counts live objects by class. Comparing it before and after the copies shows
    // whether any object was left behind.
    lantern::CCObjectCensus::enable();
    // The node is made and retained before the first count, so it does not appear in the
    // difference.
    ASSERT_EQ("", run("node = CCNode:create(); node:retain()"));
    // Empties the current pool, so that autoreleased temporaries are not counted as left over. It
    // has to run before each count.
    const auto drain = [] { lantern::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear(); };
    drain();
    const std::map<std::string, int> before = lantern::CCObjectCensus::counts();
    // In the first two scripts a string that can be copied comes with a node that cannot, so a
    // copy may already hold something when the error comes. The third puts the node one level
    // down, inside an array in the dictionary.
    const char* const copies[] = {
        "local a = CCArray:create(); a:addObject(CCString:create('x')); a:addObject(node); "
        "CCArray:createWithArray(a)",
        "local d = CCDictionary:create(); d:setObject(CCString:create('x'), 'a'); d:setObject(node, 'b'); "
        "CCDictionary:createWithDictionary(d)",
        "local d = CCDictionary:create(); d:setObject(CCArray:createWithObject(node), 'a'); "
        "CCDictionary:createWithDictionary(d)",
    };
    for (const char* code : copies)
        EXPECT_EQ("ASSERT FAILED ON LUA EXECUTE: not implement", run(code)) << code;
    drain();
    EXPECT_EQ("", lantern::CCObjectCensus::difference(before, lantern::CCObjectCensus::counts()));
    ASSERT_EQ("", run("node:release()"));
}

TEST_F(LanternCoreBindingEngineTest, AReferenceAnArrayHandsOverIsTheScriptsToSpend)
{
    // A dictionary's keys were never seen by the script: what a removal without release hands
    // over must still be found and spent at the script's end.
    lantern::CCObjectCensus::enable();
    const auto drain = [] { lantern::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear(); };
    drain();
    const std::map<std::string, int> before = lantern::CCObjectCensus::counts();
    // Of the four keys, three are handed over: the last, the first and the one replaced by 'v'.
    // The flag false means that the array gives up its member without releasing it, so each of
    // these keeps a reference that nobody has spent yet.
    ASSERT_EQ("", run("local d = CCDictionary:create()\n"
                      "for _, k in ipairs({'a', 'b', 'c', 'e'}) do d:setObject(CCString:create(k), k) end\n"
                      "local keys = d:allKeys()\n"
                      "keys:removeLastObject(false); keys:removeObjectAtIndex(0, false)\n"
                      "keys:replaceObjectAtIndex(0, CCString:create('v'), false)"));
    drain();
    // A difference is expected at this point: the keys handed over are still alive although the
    // pool is empty and the script has finished.
    EXPECT_NE("", lantern::CCObjectCensus::difference(before, lantern::CCObjectCensus::counts()));
    // Spends the references that scripts were handed and did not release, after which the counts
    // must match the first ones again.
    luabfix_release_script_refs(L);
    drain();
    EXPECT_EQ("", lantern::CCObjectCensus::difference(before, lantern::CCObjectCensus::counts()));
}

TEST_F(LanternCoreBindingEngineTest, ImagesLoadFromFilesWrittenByScripts)
{
    lantern::test::TempDir dir;
    const std::string path = dir.file("two.png");
    // The raw data is a 2 x 2 image of four bytes a pixel: red and green in the first row, blue
    // and white in the second. Pixel coordinates start at 1, so (2, 1) is the green pixel and (1,
    // 2) the blue one. load() returns the success flag first, then the width and these two
    // channels.
    ASSERT_EQ("", run("P = '" + path + "'; local raw = string.char(255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, "
                      "255, 255, 255, 255); local src = CCImage(); "
                      "assert(src:initWithImageData(raw, #raw, kFmtRawData, 2, 2)); assert(src:saveToFile(P, false)); "
                      "function load(method, ...) local i = CCImage(); local ok = i[method](i, ...); "
                      "return ok, i:getWidth(), i:getColor4B(2, 1).g, i:getColor4B(1, 2).b end"));
    // A format argument that does not fit the PNG, such as kFmtJpg or 99, does not stop the load.
    // The thread-safe variant needs the full path, so the bare name 'two.png' fails. A failed load
    // leaves an image of width 0 whose colours read as zeros.
    const Case cases[] = {
        {"load('initWithImageFile', P)", "true,2,255,255"},
        {"load('initWithImageFile', P, kFmtJpg)", "true,2,255,255"},
        {"load('initWithImageFile', P, 99)", "true,2,255,255"},
        {"load('initWithImageFileThreadSafe', P)", "true,2,255,255"},
        {"load('initWithImageFileThreadSafe', 'two.png')", "false,0,0,0"},
        {"load('initWithImageFile', P .. '.missing')", "false,0,0,0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, eval(c.expr)) << c.expr;
}

TEST_F(LanternCoreBindingEngineTest, ApplicationViewAndAccelerometerFromScripts)
{
    // Has to exist while the script uses it, and is destroyed at the end of the test along with
    // the surface.
    HeadlessApplication app;
    lantern::test::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.ok());
    lantern::CCEGLView* view = lantern::CCEGLView::sharedOpenGLView();
    // The shared view draws into the headless surface, so the viewport and scissor calls below
    // have a context to work on.
    view->setSurface(gl.surface());
    lantern::CCDirector* director = lantern::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    luab_pushusertype(L, director->getAccelerometer(), "CCAccelerometer");
    lua_setglobal(L, "accel");
    ASSERT_EQ("", run("app = CCApplication:sharedApplication(); v = CCEGLView:sharedOpenGLView()"));
    EXPECT_EQ("CCApplication,CCEGLView,CCAccelerometer", eval("luab.type(app), luab.type(v), luab.type(accel)"));

    // Each row sets one host setting and then asks the application again. The answers are the
    // kLanguage and kTarget numbers from the constants table: "zh-Hant" gives 13,
    // kLanguageChineseTW, while plain "zh" gives 1, kLanguageChinese.
    const struct
    {
        const char* key;
        const char* value;
        const char* expr;
        const char* expected;
    } settings[] = {
        {"device.language", "nl", "app:getCurrentLanguage()", "6"},
        {"device.language", "zh-Hant", "app:getCurrentLanguage()", "13"},
        {"device.language", "zh", "app:getCurrentLanguage()", "1"},
        {"device.idiom", "pad", "app:getTargetPlatform()", "5"},
        {"device.idiom", "phone", "app:getTargetPlatform()", "4"},
    };
    for (const auto& c : settings)
    {
        // Set before the call in each round, so the test also shows that the answer follows a
        // change made while the application is running.
        lantern::host::HostSettings::shared().set(c.key, c.value);
        EXPECT_EQ(c.expected, eval(c.expr)) << c.value;
    }
    EXPECT_EQ("", run("app:setAnimationInterval(1 / 30)"));
    // The interval is held in sixtieths of a second, so 1/30 becomes 2.
    EXPECT_EQ(2, lantern::CCDirectorCaller::sharedDirectorCaller()->interval());

    // Frame 480 x 320 with a design size of 240 x 240; the last policy's whole scale keeps the
    // scissor box exact.
    const char* viewState = "v:getScaleX(), v:getScaleY(), v:getVisibleSize().width, v:getVisibleSize().height, "
                            "v:getVisibleOrigin().y, v:getViewPortRect().origin.x, v:getViewPortRect().origin.y, "
                            "v:getViewPortRect().size.width, v:getDesignResolutionSize().height, v:getFrameSize().width";
    // The axis scales are 480 / 240 = 2 and 320 / 240 = 1.33333. ShowAll takes the smaller: a
    // viewport 320 wide, starting at (480 - 320) / 2 = 80. ExactFit uses both. NoBorder takes the
    // larger: the viewport is 480 high and starts at (320 - 480) / 2 = -80, so 320 / 2 = 160
    // design units are visible, from (240 - 160) / 2 = 40 up.
    const Case policies[] = {
        {"kResolutionShowAll", "1.33333,1.33333,240,240,0,80,0,320,240,480"},
        {"kResolutionExactFit", "2,1.33333,240,240,0,0,0,480,240,480"},
        {"kResolutionNoBorder", "2,2,240,160,40,0,-80,480,240,480"},
    };
    for (const Case& c : policies)
    {
        ASSERT_EQ("", run(std::string("v:setFrameSize(480, 320); v:setDesignResolutionSize(240, 240, ") + c.expr + ")"));
        EXPECT_TRUE(sameResults(c.expected, eval(viewState))) << c.expr;
    }
    EXPECT_NE(std::string::npos, run("v:setDesignResolutionSize(100, 100, kResolutionUnKnown)")
                                     .find("ASSERT FAILED ON LUA EXECUTE: should set resolutionPolicy"));
    // The refused policy must not have changed the design size to 100.
    EXPECT_EQ("240", eval("v:getDesignResolutionSize().width"));
    // Numbers beyond any window coordinate reach GL saturated.
    ASSERT_EQ("", run("v:setViewPortInPoints(0/0, 1e30, 1/0, -1/0); v:setScissorInPoints(1e30, 0/0, 1e30, 1e30)"));
    // Ordinary values after the extreme ones. The scissor box is read back in design units,
    // through the scale of 2 and the offset of -80 left by NoBorder. Setting a box does not switch
    // the scissor test on, hence the false.
    ASSERT_EQ("", run("v:setViewPortInPoints(0, 0, 240, 240); v:setScissorInPoints(10, 20, 30, 40)"));
    EXPECT_TRUE(sameResults("false,10,20,30,40", eval("v:isScissorEnabled(), v:getScissorRect().origin.x, "
                                                      "v:getScissorRect().origin.y, v:getScissorRect().size.width, "
                                                      "v:getScissorRect().size.height")));

    EXPECT_EQ("", run("accel:setAccelerometerInterval(0.25)"));
    // 0.25 is exact in binary, so the float can be compared without a tolerance.
    EXPECT_EQ(0.25f, director->getAccelerometer()->getAccelerometerInterval());

    director->end();
    // end() only asks for the shutdown; the following mainLoop() carries it out.
    director->mainLoop();
    // The shared view outlives this test while the surface does not, so the surface is detached
    // before gl goes out of scope.
    view->setSurface(nullptr);
    lantern::CCDirectorCaller::destroy();
}

TEST(LanternCoreBindingStackTest, TheLuaStackOpensTheModule)
{
    // Uses a stack on its own, with no fixture and no explicit call to open the module: creating
    // the stack has to be enough for scripts to find the functions, constants and classes.
    lantern::CCLuaStack* stack = lantern::CCLuaStack::create();
    stack->retain();
    // The script turns its three checks into 1 or 0, as executeString hands a numeric result back
    // as its return value.
    EXPECT_EQ(1, stack->executeString("return (ccp(1, 2).y == 2 and GL_ONE == 1 and CCArray ~= nil) and 1 or 0"));
    stack->release();
    // Runs after the stack has been released, so that objects autoreleased by the script do not
    // stay behind for other tests.
    lantern::CCPoolManager::purgePoolManager();
}

}  // namespace
