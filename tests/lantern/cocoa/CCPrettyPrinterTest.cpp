/*
 * Compares the exact text that CCPrettyPrinter collects when objects accept it as a visitor. Tabs,
 * separators and line breaks are part of the expected strings, so a change in the printed form
 * shows up here.
 */
#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCPrettyPrinter.h"
#include "cocoa/CCSet.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;

class PrettyPrinterTest : public testing::Test
{
protected:
    void TearDown() override
    {
        test::RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }

    // Takes a new printer per call, because a printer appends to what it already holds. The level
    // sets how many tabs precede the outermost container's tags.
    static std::string print(CCObject* o, int level = 0)
    {
        CCPrettyPrinter p(level);
        o->acceptVisitor(p);
        return p.getResult();
    }
};

TEST_F(PrettyPrinterTest, Scalars)
{
    EXPECT_EQ(print(CCInteger::create(5)), "5");
    EXPECT_EQ(print(CCBool::create(false)), "false");
    EXPECT_EQ(print(CCFloat::create(0.5f)), "0.500000");
    EXPECT_EQ(print(CCDouble::create(-2.25)), "-2.250000");
    EXPECT_EQ(print(CCString::create("text")), "text");
    CCObject* plain = (new CCObject())->autorelease();
    char addr[32];
    // A plain object prints as its address, so the expected text has to be made at run time with
    // the same %p format.
    snprintf(addr, sizeof(addr), "%p", static_cast<void*>(plain));
    EXPECT_EQ(print(plain), addr);
}

TEST_F(PrettyPrinterTest, SmallTree)
{
    CCArray* inner = CCArray::create();
    inner->addObject(CCInteger::create(1));
    CCDictionary* d = CCDictionary::create();
    d->setObject(inner, "k");
    d->setObject(CCString::create("v"), "s");
    // The nested array opens on a new line after its key, its tags indented by one tab and its
    // element by two.
    EXPECT_EQ(print(d), "\n<dict>\n"
                        "\tk: \n\t<array>\n\t\t00: 1\n\t</array>\n"
                        "\ts: v\n"
                        "</dict>");
    EXPECT_EQ(print(CCArray::create()), "\n<array>\n\n</array>");
    // Level 2 puts two tabs before both tags, while the blank line between them gets none.
    EXPECT_EQ(print(CCArray::create(), 2), "\n\t\t<array>\n\n\t\t</array>");
}

TEST_F(PrettyPrinterTest, ArrayPrefixesAndSetForm)
{
    CCArray* a = CCArray::create();
    // Eleven elements take the index to 10, which shows the zero padding of 00 to 09 next to a
    // prefix that needs none.
    for (int i = 0; i < 11; ++i)
    {
        a->addObject(CCString::create("x"));
    }
    std::string out = print(a);
    EXPECT_NE(out.find("\t00: x\n\t01: x"), std::string::npos);
    EXPECT_NE(out.find("\t10: x\n</array>"), std::string::npos);

    CCSet* set = CCSet::create();
    set->addObject(CCInteger::create(3));
    // Sets print no index prefix and, unlike arrays and dictionaries, end with a line break.
    EXPECT_EQ(print(set), "\n<set>\n\t3\n</set>\n");
}

TEST_F(PrettyPrinterTest, ClearAndAppend)
{
    CCPrettyPrinter p;
    CCInteger::create(1)->acceptVisitor(p);
    CCInteger::create(2)->acceptVisitor(p);
    EXPECT_EQ(p.getResult(), "12");
    p.clear();
    EXPECT_EQ(p.getResult(), "");
    CCInteger::create(3)->acceptVisitor(p);
    EXPECT_EQ(p.getResult(), "3");
}

TEST_F(PrettyPrinterTest, IntegerKeyedDictionaryIsReported)
{
    auto* engine = test::RecordingScriptEngine::install();
    CCDictionary* d = CCDictionary::create();
    d->setObject(CCInteger::create(1), 1);
    // The entry is left out: the dictionary prints like an empty one, and the assertion is
    // recorded once.
    EXPECT_EQ(print(d), "\n<dict>\n\n</dict>");
    ASSERT_EQ(engine->asserts.size(), 1u);
    EXPECT_EQ(engine->asserts[0], "Should not call this function for integer dictionary");
}
