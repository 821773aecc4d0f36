/*
 * Checks that CCWeakHandle reads null once its object has ended, while the flag stored with the
 * reference survives copying, retargeting, resetting and that end. A second test checks that
 * weakly referenced objects still leave the census.
 */
#include <gtest/gtest.h>

#include "cocoa/CCObjectCensus.h"
#include "cocoa/CCString.h"
#include "cocoa/CCWeakHandle.h"
#include "cocoa/CCWeakRef.h"

using namespace lantern;

TEST(CCWeakHandleTest, ReadsNullOnceTheObjectEndsAndKeepsItsFlagThroughEverything)
{
    CCString* s = new CCString("a");
    CCWeakHandle h;
    h.setFlag(true);
    h.set(s);
    CCWeakHandle copy = h;
    CCWeakRef<CCString> typed(s);  // the same block, counted once more
    EXPECT_EQ(h.get(), s);
    EXPECT_TRUE(copy.flag());
    EXPECT_EQ(copy.bits(), h.bits());
    // Handle bits combine the object's weak control block with the flag, so equal bits mean the
    // same block and the same flag.
    EXPECT_EQ(h.bits(), CCWeakHandle::bitsOf(s->ensureWeakControl(), true));

    CCString* other = new CCString("b");
    copy.set(other);
    EXPECT_EQ(copy.get(), other);
    EXPECT_TRUE(copy.flag());
    copy.reset();
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_TRUE(copy.flag());
    other->release();

    s->release();
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(typed.get(), nullptr);
    EXPECT_TRUE(h.flag());
}

TEST(CCWeakHandleTest, ACountedObjectWithWeakReferencesLeavesTheCensusWhicheverWayItEnds)
{
    CCObjectCensus::enable();
    // Later counts are compared with this snapshot, since other objects may be alive.
    const std::map<std::string, int> before = CCObjectCensus::counts();
    CCWeakHandle released;
    CCWeakRef<CCString> deleted;
    CCWeakHandle unreferenced;
    {
        CCString* s = new CCString("r");
        released.set(s);
        // A stack object ends by leaving its scope, without any release.
        CCString local("d");
        deleted = &local;
        CCString* brief = new CCString("u");
        unreferenced.set(brief);
        // Leaves brief without a weak reference although it once had one, the third way to end.
        unreferenced.reset();
        EXPECT_EQ(CCObjectCensus::difference(before, CCObjectCensus::counts()), "CCString +3\n");
        s->release();
        brief->release();
    }
    EXPECT_EQ(released.get(), nullptr);
    EXPECT_EQ(deleted.get(), nullptr);
    EXPECT_EQ(CCObjectCensus::difference(before, CCObjectCensus::counts()), "");
}
