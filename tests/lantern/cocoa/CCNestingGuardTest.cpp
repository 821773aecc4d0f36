/*
 * Checks that recursive walks over containers, copying and printing, come to an end when the
 * containers hold themselves, nest too deeply or share children heavily. A walk that hits a limit
 * leaves something out, logs one line and sets a flag, which walkWasCut reports for the latest
 * walk. The tests therefore read the flag right after the walk they mean, and capture standard
 * output to count the log lines.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCNestingGuard.h"
#include "cocoa/CCPrettyPrinter.h"
#include "cocoa/CCString.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"

using namespace lantern;

namespace {

class NestingGuardTest : public testing::Test
{
protected:
    void TearDown() override
    {
        test::RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
};

std::string print(CCObject* o)
{
    CCPrettyPrinter p;
    o->acceptVisitor(p);
    return p.getResult();
}

/** A chain of arrays `levels` deep, the innermost holding one string. */
CCArray* chain(unsigned levels)
{
    CCArray* top = CCArray::create();
    CCArray* at = top;
    // Counting starts at 1 because the top array is itself the first level.
    for (unsigned i = 1; i < levels; ++i)
    {
        CCArray* next = CCArray::create();
        at->addObject(next);
        at = next;
    }
    at->addObject(CCString::create("leaf"));
    return top;
}

/** How many arrays deep the first elements go. */
unsigned depth(CCObject* o)
{
    unsigned n = 0;
    // Follows first elements until one is not an array or an array is empty. It has no limit of
    // its own, so it must not be given an array whose first element leads back to itself.
    for (CCArray* a = dynamic_cast<CCArray*>(o); a; a = a->count() ? dynamic_cast<CCArray*>(a->objectAtIndex(0)) : nullptr)
    {
        ++n;
    }
    return n;
}

}  // namespace

TEST_F(NestingGuardTest, WalksThroughAContainerThatHoldsItselfEndWithOneLogLine)
{
    CCArray* array = CCArray::create();
    // The array now holds a reference to itself, so purging the pool could not free it; the
    // removeAllObjects calls at the end break the cycles.
    array->addObject(array);
    array->addObject(CCString::create("x"));
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(dict, "self");
    dict->setObject(array, "array");
    struct Case
    {
        const char* what;
        std::function<void()> walk;
    };
    const Case cases[] = {
        {"array copy: the inner self is left out",
         [&] {
             CCArray* copy = static_cast<CCArray*>(array->copy());
             // Of the two elements, the array itself is dropped and "x" is kept.
             ASSERT_EQ(copy->count(), 1u);
             EXPECT_STREQ(static_cast<CCString*>(copy->objectAtIndex(0))->getCString(), "x");
             copy->release();
         }},
        {"dictionary copy",
         [&] {
             CCDictionary* copy = static_cast<CCDictionary*>(dict->copy());
             EXPECT_EQ(copy->objectForKey("self"), nullptr);
             ASSERT_NE(copy->objectForKey("array"), nullptr);
             copy->release();
         }},
        {"printout", [&] { EXPECT_NE(print(dict).find("..."), std::string::npos); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        test::StdoutCapture out;
        // An ASSERT that fails inside the lambda leaves just the lambda, so the checks below still
        // run.
        c.walk();
        // Walking the dictionary meets two cycles, its own and the array's, yet one line is logged
        // for the whole walk.
        EXPECT_EQ(out.lines().size(), 1u);
        EXPECT_TRUE(CCNestingGuard::walkWasCut());
    }
    array->removeAllObjects();
    dict->removeAllObjects();
}

TEST_F(NestingGuardTest, DepthAndSharingAreBounded)
{
    CCArray* deep = chain(CCNestingGuard::kMaxDepth + 10);
    test::StdoutCapture out;
    CCArray* copy = static_cast<CCArray*>(deep->copy());
    // The copy keeps the outer levels up to the limit and loses the ten beyond it.
    EXPECT_EQ(depth(copy), CCNestingGuard::kMaxDepth);
    copy->release();
    EXPECT_EQ(out.lines().size(), 1u);

    // Shared, not cyclic: 2^24 paths through 24 arrays that each hold the next one twice.
    CCArray* wide = CCArray::create();
    CCArray* at = wide;
    for (int i = 0; i < 24; ++i)
    {
        CCArray* next = CCArray::create();
        at->addObject(next);
        at->addObject(next);
        at = next;
    }
    // Copying every path separately would make over 16 million innermost arrays, although no path
    // is deeper than 25. The copy must be cut short and still return something.
    copy = static_cast<CCArray*>(wide->copy());
    EXPECT_GE(copy->count(), 1u);
    copy->release();
    EXPECT_TRUE(CCNestingGuard::walkWasCut());

    // Within the limits nothing is left out, and each walk starts afresh.
    CCArray* fits = chain(CCNestingGuard::kMaxDepth);
    copy = static_cast<CCArray*>(fits->copy());
    EXPECT_FALSE(CCNestingGuard::walkWasCut());
    EXPECT_EQ(depth(copy), CCNestingGuard::kMaxDepth);
    copy->release();
}
