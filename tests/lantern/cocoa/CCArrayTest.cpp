/*
 * Checks how the retaining array counts references, orders its entries, grows and reports misuse,
 * along with the plain C array that stores bare pointers. The fixture owns one reference to each
 * of five numbered objects, so a retain count of 1 means no array holds that object any more.
 * Arrays made with create() belong to the autorelease pool and keep their entries until it is
 * popped or purged, while those made with new or copy() are released by the test. Expected orders
 * are compared as lists of the objects' numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCWeakRef.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;
using lantern::test::StdoutCapture;

namespace {

// Equality goes by number, so two separate objects can be equal. A copy is a new object whose
// first reference belongs to the caller.
class Value : public CCObject
{
public:
    explicit Value(int v) : value(v) {}
    int value;
    bool isEqual(const CCObject* other) override
    {
        auto* o = dynamic_cast<const Value*>(other);
        return o && o->value == value;
    }
    CCObject* copyWithZone(CCZone*) override { return new Value(value); }
};

class ArrayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 5; ++i) v.push_back(new Value(i));
    }
    // Autoreleased arrays may still hold some of the values after the first loop. Those values end
    // when the purge drops the arrays.
    void TearDown() override
    {
        for (auto* o : v) o->release();
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    // The cast is unchecked, so pass only arrays whose entries are all Value objects.
    std::vector<int> values(CCArray* arr)
    {
        std::vector<int> out;
        CCObject* o = nullptr;
        CCARRAY_FOREACH(arr, o) { out.push_back(static_cast<Value*>(o)->value); }
        return out;
    }
    std::vector<Value*> v;
};

}  // namespace

TEST_F(ArrayTest, CapacityDoublesAndIsKeptOnRemoval)
{
    CCArray* arr = new CCArray();
    EXPECT_EQ(arr->count(), 0u);
    EXPECT_EQ(arr->capacity(), 1u);
    // Capacity doubles when an add finds the array full: the third object turns 2 into 4, the
    // fourth still fits, and the fifth makes it 8.
    const unsigned int expected[] = {1, 2, 4, 4, 8};
    for (int i = 0; i < 5; ++i)
    {
        arr->addObject(v[i]);
        EXPECT_EQ(arr->capacity(), expected[i]) << "after " << i + 1 << " objects";
    }
    arr->removeAllObjects();
    EXPECT_EQ(arr->capacity(), 8u);
    arr->reduceMemoryFootprint();
    EXPECT_EQ(arr->capacity(), 1u);
    arr->release();

    // A request for 0 gets one entry, since doubling 0 would never make room.
    CCArray* zero = CCArray::createWithCapacity(0);
    EXPECT_EQ(zero->capacity(), 1u);
}

// Containers that hold each other live until one is emptied; emptying the one whose last
// reference its own element holds ends both with the frame's pool, not inside the call.
TEST_F(ArrayTest, EmptyingAContainerRingEndsIt)
{
    for (bool dictionary : {false, true})
    {
        SCOPED_TRACE(dictionary ? "a dictionary" : "an array");
        CCArray* ring = new CCArray();
        CCObject* other = nullptr;
        if (dictionary)
        {
            CCDictionary* back = new CCDictionary();
            back->setObject(ring, "ring");
            other = back;
        }
        else
        {
            CCArray* back = new CCArray();
            back->addObject(ring);
            other = back;
        }
        ring->addObject(other);
        other->release();
        ring->release();
        // The test has given up its own references here, so the raw pointers stay valid only
        // because the two containers hold each other.
        CCWeakRef<CCObject> weakRing(ring), weakOther(other);
        CCPoolManager::sharedPoolManager()->pop();
        ASSERT_TRUE(weakRing && weakOther) << "a ring keeps itself";

        // Each container, emptied while only the other holds it.
        if (dictionary)
            static_cast<CCDictionary*>(other)->removeAllObjects();
        else
            ring->removeAllObjects();
        // Emptying one container drops the other, whose end in turn drops the last reference to
        // the one still running its own method. The weak references are therefore checked after
        // the pop.
        CCPoolManager::sharedPoolManager()->pop();
        EXPECT_FALSE(weakRing);
        EXPECT_FALSE(weakOther);
    }
}

TEST_F(ArrayTest, EntryAddedTwiceIsHeldTwice)
{
    CCArray* arr = new CCArray();
    arr->addObject(v[0]);
    arr->addObject(v[0]);
    // One reference is the fixture's and two are the array's. removeObject() then takes out a
    // single occurrence, leaving 2.
    EXPECT_EQ(v[0]->retainCount(), 3u);
    arr->removeObject(v[0]);
    EXPECT_EQ(v[0]->retainCount(), 2u);
    arr->release();
    EXPECT_EQ(v[0]->retainCount(), 1u);
}

TEST_F(ArrayTest, RemovalReleaseFlag)
{
    CCArray* arr = new CCArray();
    arr->addObject(v[0]);
    arr->addObject(v[1]);
    // With false the entry leaves the array without a release, so the caller must release it or it
    // leaks.
    arr->removeObjectAtIndex(0, false);
    EXPECT_EQ(v[0]->retainCount(), 2u);  // the array's reference passed to us
    v[0]->release();
    // The first removal moved v[1] down to index 0.
    arr->removeObjectAtIndex(0, true);
    EXPECT_EQ(v[1]->retainCount(), 1u);
    arr->release();
}

TEST_F(ArrayTest, IndexSearchesAndAbsentObjects)
{
    CCArray* arr = CCArray::create(v[0], v[1], nullptr);
    EXPECT_EQ(arr->indexOfObject(v[1]), 1u);
    // The not-found result is the largest unsigned value, so compare with it before using the
    // result as an index. Removing an absent object leaves the array as it was.
    EXPECT_EQ(arr->indexOfObject(v[2]), 0xFFFFFFFFu);
    EXPECT_EQ(kCCIndexNotFound, 0xFFFFFFFFu);
    arr->removeObject(v[2]);
    arr->fastRemoveObject(v[2]);
    EXPECT_EQ(arr->count(), 2u);
    EXPECT_FALSE(arr->containsObject(v[2]));
}

TEST_F(ArrayTest, OrderChangingOperations)
{
    struct Case
    {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so the fixture's values
        // come in as a parameter.
        void (*op)(CCArray*, std::vector<Value*>&);
        std::vector<int> expected;
    };
    // Each case starts from {0, 1, 2}. Fast removal fills the hole with the last entry, giving {2,
    // 1} instead of keeping the order. Adding an array to itself must stop at the count it began
    // with, or it would chase its own growing end.
    const Case cases[] = {
        {"fast remove at 0", [](CCArray* a, std::vector<Value*>&) { a->fastRemoveObjectAtIndex(0); }, {2, 1}},
        {"reverse", [](CCArray* a, std::vector<Value*>&) { a->reverseObjects(); }, {2, 1, 0}},
        {"exchange objects", [](CCArray* a, std::vector<Value*>& v) { a->exchangeObject(v[0], v[2]); }, {2, 1, 0}},
        {"exchange with absent", [](CCArray* a, std::vector<Value*>& v) { a->exchangeObject(v[0], v[4]); }, {0, 1, 2}},
        {"insert at 1", [](CCArray* a, std::vector<Value*>& v) { a->insertObject(v[4], 1); }, {0, 4, 1, 2}},
        {"replace at 1", [](CCArray* a, std::vector<Value*>& v) { a->replaceObjectAtIndex(1, v[3]); }, {0, 3, 2}},
        {"add self", [](CCArray* a, std::vector<Value*>&) { a->addObjectsFromArray(a); }, {0, 1, 2, 0, 1, 2}},
        {"remove in array", [](CCArray* a, std::vector<Value*>& v) {
             a->removeObjectsInArray(CCArray::create(v[0], v[2], nullptr)); }, {1}},
    };
    for (const Case& c : cases)
    {
        CCArray* arr = CCArray::create(v[0], v[1], v[2], nullptr);
        c.op(arr, v);
        EXPECT_EQ(values(arr), c.expected) << c.name;
    }
    CCArray* five = CCArray::create(v[0], v[1], v[2], v[3], v[4], nullptr);
    // With five entries, 0 swaps with 4 and 1 with 3, while the middle one stays.
    five->reverseObjects();
    EXPECT_EQ(values(five), (std::vector<int>{4, 3, 2, 1, 0}));
}

// An array removing its own objects, once with an element that holds the array's last reference
// (a ring the removal ends while it walks).
TEST_F(ArrayTest, AnArrayRemovesItsOwnObjects)
{
    CCArray* arr = CCArray::create(v[0], v[1], v[0], nullptr);
    // The list being walked is the one that shrinks. v[0] is in it twice, so both of its
    // references have to be given back for the count to return to 1.
    arr->removeObjectsInArray(arr);
    EXPECT_EQ(arr->count(), 0u);
    EXPECT_EQ(v[0]->retainCount(), 1u);
    EXPECT_EQ(v[1]->retainCount(), 1u);

    for (bool full : {false, true})
    {
        SCOPED_TRACE(full ? "ccArrayFullRemoveArray" : "removeObjectsInArray");
        CCArray* ring = new CCArray();
        CCArray* back = new CCArray();
        back->addObject(ring);
        ring->release();
        // The ring's first entry now holds the ring's last reference. Removing that entry can free
        // the array, and the storage being walked, with v[0] and v[1] still to be released.
        ring->addObject(back);
        back->release();
        ring->addObject(v[0]);
        ring->addObject(v[1]);
        CCWeakRef<CCObject> weakRing(ring), weakBack(back);
        if (full)
            ccArrayFullRemoveArray(ring->data, ring->data);
        else
            ring->removeObjectsInArray(ring);
        // No pool is popped in between, so both containers must be gone by the time the call
        // returns.
        EXPECT_FALSE(weakRing);
        EXPECT_FALSE(weakBack);
        EXPECT_EQ(v[0]->retainCount(), 1u);
        EXPECT_EQ(v[1]->retainCount(), 1u);
    }
}

TEST_F(ArrayTest, ReplaceByItselfKeepsTheCount)
{
    CCArray* arr = CCArray::create(v[0], nullptr);
    unsigned int before = v[0]->retainCount();
    // Old and new entry are the same object, so one retain and one release must cancel out.
    arr->replaceObjectAtIndex(0, v[0]);
    EXPECT_EQ(v[0]->retainCount(), before);
}

TEST_F(ArrayTest, VariadicCreateStopsAtNull)
{
    // The null ends the list and v[2] is not taken. A null first argument gives a null array,
    // unlike create() without arguments, which gives an empty one.
    CCArray* arr = CCArray::create(v[0], v[1], nullptr, v[2]);
    EXPECT_EQ(values(arr), (std::vector<int>{0, 1}));
    EXPECT_EQ(CCArray::create(nullptr), nullptr);
}

TEST_F(ArrayTest, EqualityNeedsTheSameCount)
{
    CCArray* a = CCArray::create(v[0], nullptr);
    CCArray* ab = CCArray::create(v[0], v[1], nullptr);
    Value* zero = new Value(0);
    CCArray* equalValues = CCArray::create(zero, nullptr);
    // Both directions are checked because comparing only the entries of {0} would find it equal to
    // {0, 1}.
    EXPECT_FALSE(a->isEqualToArray(ab));
    EXPECT_FALSE(ab->isEqualToArray(a));
    EXPECT_TRUE(a->isEqualToArray(equalValues));  // isEqual, not identity
    zero->release();
}

TEST_F(ArrayTest, DeepCopyHoldsNewObjects)
{
    CCArray* src = CCArray::create(v[0], v[1], nullptr);
    CCArray* copy = static_cast<CCArray*>(src->copy());
    ASSERT_EQ(copy->count(), 2u);
    EXPECT_NE(copy->objectAtIndex(0), v[0]);
    // Only the copied array holds the new object: the reference that copying it created must be
    // dropped once the array has its own.
    EXPECT_EQ(copy->objectAtIndex(0)->retainCount(), 1u);
    EXPECT_EQ(static_cast<Value*>(copy->objectAtIndex(1))->value, 1);
    EXPECT_EQ(v[0]->retainCount(), 2u);
    copy->release();
}

TEST_F(ArrayTest, RandomObjectAndLastObject)
{
    CCArray* empty = CCArray::create();
    EXPECT_EQ(empty->randomObject(), nullptr);
    EXPECT_EQ(empty->lastObject(), nullptr);
    CCArray* one = CCArray::create(v[3], nullptr);
    // Repeated draws would show an index that sometimes reaches the count, which is one past the
    // only entry.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(one->randomObject(), v[3]);
    EXPECT_EQ(one->lastObject(), v[3]);
}

TEST_F(ArrayTest, BrokenContractsAreReportedAndChangeNothing)
{
    // The engine records assertion messages, so each broken call returns and the test can go on.
    // The list below follows the order of the calls.
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    CCArray* arr = CCArray::create(v[0], nullptr);
    EXPECT_EQ(arr->objectAtIndex(1), nullptr);
    arr->addObject(nullptr);
    arr->insertObject(v[1], 5);
    arr->removeObjectAtIndex(3);
    // The prefix in the message tells which index was bad: (0, 4) reports (2), and (4, 0) reports
    // (1).
    arr->exchangeObjectAtIndex(0, 4);
    arr->exchangeObjectAtIndex(4, 0);
    CCArray::create()->removeLastObject();
    EXPECT_EQ(engine->asserts, (std::vector<std::string>{
        "index out of range in objectAtIndex()", "Invalid parameter!", "Invalid index. Out of bounds",
        "Invalid index. Out of bounds", "(2) Invalid index. Out of bounds",
        "(1) Invalid index. Out of bounds", "no objects added"}));
    EXPECT_EQ(values(arr), (std::vector<int>{0}));
}

TEST(CArrayTest, PlainValuesKeepOneFreeEntry)
{
    ccCArray* arr = ccCArrayNew(1);
    int a = 0, b = 0, c = 0;
    // The plain array grows as soon as it becomes full, so one value in a capacity of 1 already
    // gives 2. Values are neither retained nor released, which is why addresses of local ints will
    // do.
    ccCArrayAppendValue(arr, &a);
    EXPECT_EQ(arr->max, 2u);
    ccCArrayAppendValue(arr, &b);
    ccCArrayInsertValueAtIndex(arr, &c, 0);
    EXPECT_EQ(arr->num, 3u);
    EXPECT_EQ(arr->arr[0], &c);
    // Inserting at 0 shifted the others up to c, a, b. Removing c moves them back down.
    EXPECT_EQ(ccCArrayGetIndexOfValue(arr, &b), 2u);
    ccCArrayRemoveValue(arr, &c);
    EXPECT_EQ(arr->arr[0], &a);
    EXPECT_EQ(ccCArrayGetIndexOfValue(arr, &c), kCCIndexNotFound);
    ccCArrayFree(arr);
}

// A capacity is a reservation: past the limit it reserves the limit (logged), and the array
// still grows as entries come.
TEST_F(ArrayTest, CapacityPastTheLimitReservesTheLimit)
{
    const unsigned int limit = 1u << 20;
    struct Case
    {
        unsigned int ask;
        unsigned int reserved;
        bool logged;
    } cases[] = {{limit, limit, false}, {limit + 1, limit, true}, {0xFFFFFFFFu, limit, true}};
    // The limit itself is accepted silently. One more is the first request to be cut down and
    // logged, and the largest unsigned value checks that the size arithmetic does not wrap.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ask);
        StdoutCapture out;
        CCArray* arr = CCArray::createWithCapacity(c.ask);
        ccCArray* plain = ccCArrayNew(c.ask);
        const std::string log = out.finish();
        EXPECT_EQ(arr->capacity(), c.reserved);
        EXPECT_EQ(plain->max, c.reserved);
        EXPECT_EQ(log.find("is above the limit of 1048576") != std::string::npos, c.logged) << log;
        arr->addObject(v[0]);
        EXPECT_EQ(values(arr), (std::vector<int>{0}));
        ccCArrayFree(plain);
    }
}
