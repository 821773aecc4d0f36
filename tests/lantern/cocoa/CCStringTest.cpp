/*
 * Checks CCString's conversions, factories, equality and copying against literal results. Strings
 * from create functions are left to the autorelease pool that the fixture purges; the one from
 * copy() is released by the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;

class StringTest : public testing::Test
{
protected:
    void TearDown() override
    {
        test::RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
};

TEST_F(StringTest, NumberAndBoolConversions)
{
    // The member d also serves floatValue(), narrowed to float. Negative text wraps in u: -7
    // becomes 4294967296 - 7 = 4294967289.
    struct Case { const char* text; int i; unsigned int u; double d; bool b; };
    const Case cases[] = {
        {"", 0, 0, 0, false},
        {"12abc", 12, 12, 12, true},
        {"  -7", -7, 4294967289u, -7, true},
        {"abc", 0, 0, 0, true},
        {"-1", -1, 4294967295u, -1, true},
        {"1e3", 1, 1, 1000, true},
        {".5", 0, 0, 0.5, true},
        {"0x10", 0, 0, 0, true},  // decimal only
        {"nan", 0, 0, 0, true},
        {" -inf", 0, 0, 0, true},
        {"+Infinity", 0, 0, 0, true},
        {"0", 0, 0, 0, false},
        {"false", 0, 0, 0, false},
        {"FALSE", 0, 0, 0, true},
        {"00", 0, 0, 0, true},
        {" 0", 0, 0, 0, true},
        {"true", 0, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CCString s(c.text);
        // Integer reading stops at the first character that cannot continue a decimal number, so
        // "1e3" gives 1 here while doubleValue() takes the exponent and gives 1000.
        EXPECT_EQ(s.intValue(), c.i);
        EXPECT_EQ(s.uintValue(), c.u);
        EXPECT_DOUBLE_EQ(s.doubleValue(), c.d);
        EXPECT_FLOAT_EQ(s.floatValue(), static_cast<float>(c.d));
        // Truth depends on the text and not on its numeric value: the empty string, "0" and
        // "false" are the false cases, whereas "00", " 0" and "FALSE" are true.
        EXPECT_EQ(s.boolValue(), c.b);
    }
}

TEST_F(StringTest, CreateWithDataStopsAtTheFirstZeroByte)
{
    const unsigned char bytes[] = {'a', 'b', 0, 'c', 'd'};
    CCString* s = CCString::createWithData(bytes, 5);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->getCString(), "ab");
    EXPECT_EQ(s->length(), 2u);
    // Zero length still yields a string object, an empty one; null data yields no object.
    EXPECT_EQ(CCString::createWithData(bytes, 0)->length(), 0u);
    EXPECT_EQ(CCString::createWithData(nullptr, 3), nullptr);
}

TEST_F(StringTest, CreateWithFormatCutsLongResults)
{
    EXPECT_STREQ(CCString::createWithFormat("%d-%s", 7, "x")->getCString(), "7-x");
    std::string big(200000, 'z');
    CCString* s = CCString::createWithFormat("%s", big.c_str());
    // The 200000 characters are cut to one less than 100 * 1024.
    EXPECT_EQ(s->length(), 102399u);
}

TEST_F(StringTest, EqualityCopyAndCompare)
{
    CCString* a = CCString::create("same");
    CCString* b = CCString::create("same");
    CCInteger* n = CCInteger::create(4);
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(CCString::create("samf")));
    EXPECT_FALSE(a->isEqual(n));
    EXPECT_FALSE(a->isEqual(nullptr));
    EXPECT_LT(a->compare("samf"), 0);
    EXPECT_EQ(a->compare("same"), 0);

    CCString* c = static_cast<CCString*>(a->copy());
    EXPECT_NE(c, a);
    EXPECT_STREQ(c->getCString(), "same");
    EXPECT_EQ(c->retainCount(), 1u);
    c->release();

    auto* engine = test::RecordingScriptEngine::install();
    CCZone zone;
    // A non-null zone is refused: the assertion is recorded and the result is null, in contrast to
    // the plain copy() above.
    EXPECT_EQ(a->copyWithZone(&zone), nullptr);
    ASSERT_EQ(engine->asserts.size(), 1u);
    EXPECT_EQ(engine->asserts[0], "CCString should not be inherited.");
}
