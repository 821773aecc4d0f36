/*
 * Follows retain counts while CCSet adds, copies, removes and ends. A member stands at 2 while one
 * set holds it beside the test's own reference, at 3 while a copy holds it too, and at 1 once it
 * is out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"

using namespace lantern;

TEST(SetTest, MembersAreDistinctRetainedOnceAndOrderedByAddress)
{
    std::vector<CCObject*> objs;
    for (int i = 0; i < 4; ++i) objs.push_back(new CCObject());
    CCSet* set = new CCSet();
    EXPECT_EQ(set->anyObject(), nullptr);
    for (int i = 3; i >= 0; --i) set->addObject(objs[i]);
    set->addObject(objs[0]);
    set->addObject(nullptr);
    EXPECT_EQ(set->count(), 4);
    EXPECT_EQ(objs[0]->retainCount(), 2u);

    CCObject* prev = nullptr;
    for (CCSetIterator it = set->begin(); it != set->end(); ++it)
    {
        // Strictly rising addresses prove the order and rule out a repeated member at once.
        EXPECT_LT(prev, *it);
        prev = *it;
    }
    CCObject* lowest = *std::min_element(objs.begin(), objs.end());
    EXPECT_EQ(set->anyObject(), lowest);

    CCSet* copy = set->mutableCopy();
    EXPECT_EQ(copy->count(), 4);
    EXPECT_EQ(objs[1]->retainCount(), 3u);
    copy->release();
    EXPECT_EQ(objs[1]->retainCount(), 2u);

    CCObject* stranger = new CCObject();
    // Removing a non-member must not release it; that would destroy stranger, whose only reference
    // belongs to the test.
    set->removeObject(stranger);
    EXPECT_EQ(stranger->retainCount(), 1u);
    set->removeObject(objs[2]);
    EXPECT_EQ(objs[2]->retainCount(), 1u);
    EXPECT_FALSE(set->containsObject(objs[2]));

    set->removeAllObjects();
    EXPECT_EQ(set->count(), 0);
    for (auto* o : objs) EXPECT_EQ(o->retainCount(), 1u);
    set->release();
    // The emptied set has no members left to release when it ends.
    for (auto* o : objs) EXPECT_EQ(o->retainCount(), 1u);
    for (auto* o : objs) o->release();
    stranger->release();
    CCPoolManager::purgePoolManager();
}
