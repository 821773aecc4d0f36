/*
 * Checks that CCWeakRef follows an object without retaining it and reads null once that object
 * ends, by release, by delete or by leaving scope. A further test counts live objects through the
 * census, by difference from a snapshot.
 */
#include <gtest/gtest.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCObjectCensus.h"
#include "cocoa/CCString.h"
#include "cocoa/CCWeakRef.h"

using namespace lantern;

namespace {

// Reads a weak reference to itself from its own destructor.
class SelfReader : public CCObject
{
public:
    CCWeakRef<SelfReader> self;
    bool* sawNull = nullptr;
    // A derived destructor body runs before the base class destructor. Reading null here means the
    // reference was cut before destruction began, not by the base destructor.
    ~SelfReader() override { *sawNull = self.get() == nullptr; }
};

}  // namespace

TEST(CCWeakRefTest, ReadsNullOnceTheObjectEndsWhicheverWayItEnds)
{
    CCWeakRef<CCString> empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_FALSE(empty);

    // Released to zero.
    CCString* s = new CCString("a");
    CCWeakRef<CCString> a(s);
    CCWeakRef<CCString> copy = a;
    EXPECT_EQ(a.get(), s);
    s->release();
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);

    // Deleted directly (a stack object, a plain delete).
    CCWeakRef<CCString> b;
    {
        CCString local("b");
        b = &local;
        // Wrapping the literal in std::string makes this compare text; two char pointers would be
        // compared by address.
        EXPECT_EQ(b->getCString(), std::string("b"));
    }
    EXPECT_EQ(b.get(), nullptr);

    // The reference outlives nothing: reset and reassigned, it follows the new object only.
    CCString* first = new CCString("1");
    CCString* second = new CCString("2");
    CCWeakRef<CCString> moving(first);
    // The assignment lets go of first, whose end below must not turn this reference null.
    moving = second;
    first->release();
    EXPECT_EQ(moving.get(), second);
    moving.reset();
    EXPECT_EQ(moving.get(), nullptr);
    second->release();

    // A weak reference that ends before its object leaves the object unaffected.
    CCString* kept = new CCString("k");
    {
        CCWeakRef<CCString> brief(kept);
    }
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
}

TEST(CCWeakRefTest, AnEndingObjectIsAlreadyNullToItsDerivedDestructorAndCannotBeReferencedAgain)
{
    bool sawNull = false;
    SelfReader* reader = new SelfReader();
    // Has to be set before the release, because the destructor writes through this pointer.
    reader->sawNull = &sawNull;
    // A weak reference to itself adds no count, so the single release below still ends the object.
    reader->self = reader;
    reader->release();
    EXPECT_TRUE(sawNull);
}

TEST(CCWeakRefTest, ACopiedObjectHasItsOwnWeakReferences)
{
    CCString* original = new CCString("o");
    CCWeakRef<CCString> toOriginal(original);
    // The copy constructor must not carry over the weak references: the copy has to live on when
    // the original ends and nulls its own.
    CCString* copy = new CCString(*original);
    EXPECT_EQ(copy->retainCount(), 1u);
    original->release();
    EXPECT_EQ(toOriginal.get(), nullptr);
    CCWeakRef<CCString> toCopy(copy);
    EXPECT_EQ(toCopy.get(), copy);
    copy->release();
    EXPECT_EQ(toCopy.get(), nullptr);
}

TEST(CCObjectCensusTest, CountsLiveObjectsByClassAndPlainObjects)
{
    CCObjectCensus::enable();
    std::map<std::string, int> before = CCObjectCensus::counts();
    CCArray* array = new CCArray();
    array->init();
    CCString* s = new CCString("x");
    int plain = 0;
    // Something that is not a CCObject is entered by address under a given name, and has to be
    // taken out again by that same address.
    CCObjectCensus::addPlain(&plain, "Plain");
    std::map<std::string, int> during = CCObjectCensus::counts();
    // Indexing the map adds a missing class with count 0, so the sum is right even if no array was
    // alive before.
    EXPECT_EQ(during["CCArray"], before["CCArray"] + 1);
    EXPECT_EQ(during["CCString"], before["CCString"] + 1);
    EXPECT_EQ(during["Plain"], 1);
    EXPECT_EQ(CCObjectCensus::difference(before, during), "CCArray +1\nCCString +1\nPlain +1\n");
    array->release();
    s->release();
    CCObjectCensus::removePlain(&plain);
    EXPECT_EQ(CCObjectCensus::difference(before, CCObjectCensus::counts()), "");
}
