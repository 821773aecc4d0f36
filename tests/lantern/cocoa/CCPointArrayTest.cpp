/*
 * Exercises editing, clamped reads, reversing and copying of CCPointArray by turning the array
 * into float pairs and comparing whole sequences. Arrays from create() and reverse() are not
 * released by the tests, whereas copy() and fetchPoints() give results that the caller has to
 * free.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCPointArray.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;

class PointArrayTest : public testing::Test
{
protected:
    void TearDown() override
    {
        test::RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }

    // Equality of the pairs is exact, so the tests use coordinates that a float holds without
    // rounding.
    static std::vector<std::pair<float, float>> points(CCPointArray* a)
    {
        std::vector<std::pair<float, float>> out;
        for (unsigned int i = 0; i < a->count(); ++i)
        {
            CCPoint p = a->get(i);
            out.emplace_back(p.x, p.y);
        }
        return out;
    }
};

TEST_F(PointArrayTest, InsertGetAndClampedReads)
{
    CCPointArray* a = CCPointArray::create(100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count(), 0u);
    // An empty array gives null here, not a zero-length block.
    EXPECT_EQ(a->fetchPoints(), nullptr);
    a->add(ccp(1, 1));
    EXPECT_TRUE(a->get(0).equals(ccp(1, 1)));
    a->add(ccp(3, 3));
    a->insert(ccp(0, 0), 0);
    a->insert(ccp(2, 2), 2);
    // An index equal to the count is valid and appends, here at 4.
    a->insert(ccp(4, 4), a->count());
    EXPECT_EQ(points(a), (std::vector<std::pair<float, float>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    // Reads past the end return the last point: index 50 of 5 points gives element 4.
    EXPECT_TRUE(a->get(50).equals(ccp(4, 4)));

    a->replace(ccp(9, 9), 1);
    a->remove(0);
    a->remove(99);  // ignored
    EXPECT_EQ(points(a), (std::vector<std::pair<float, float>>{{9, 9}, {2, 2}, {3, 3}, {4, 4}}));
    a->removeAll();
    EXPECT_EQ(a->count(), 0u);
    // With no last point to fall back on, a read gives the zero point.
    EXPECT_TRUE(a->get(0).equals(CCPointZero));
}

TEST_F(PointArrayTest, ReverseCopyAndFetch)
{
    // Capacity 0 does not limit the array; the three adds below still succeed.
    CCPointArray* a = CCPointArray::create(0);
    a->add(ccp(1.5f, 2.5f));
    a->add(ccp(3, 4));
    a->add(ccp(5.25f, 6.75f));
    const std::vector<std::pair<float, float>> forward{{1.5f, 2.5f}, {3, 4}, {5.25f, 6.75f}};
    const std::vector<std::pair<float, float>> backward{{5.25f, 6.75f}, {3, 4}, {1.5f, 2.5f}};

    CCPointArray* r = a->reverse();
    EXPECT_EQ(points(r), backward);
    EXPECT_EQ(points(a), forward);
    a->reverseInline();
    EXPECT_EQ(points(a), backward);

    CCPointArray* c = static_cast<CCPointArray*>(a->copy());
    // Overwrites a point in the copy only; a must keep its own value.
    c->replace(ccp(0, 0), 0);
    EXPECT_TRUE(a->get(0).equals(ccp(5.25f, 6.75f)));
    EXPECT_EQ(c->retainCount(), 1u);

    CCPoint* fetched = c->fetchPoints();
    // Ending the array before reading shows that the fetched block is independent of it. The
    // caller frees it with delete[].
    c->release();
    EXPECT_TRUE(fetched[0].equals(CCPointZero));
    EXPECT_TRUE(fetched[2].equals(ccp(1.5f, 2.5f)));
    delete[] fetched;
}

TEST_F(PointArrayTest, SetPointsRefusesNull)
{
    auto* engine = test::RecordingScriptEngine::install();
    CCPointArray* a = CCPointArray::create(0);
    a->add(ccp(1, 2));
    a->setPoints(nullptr);
    EXPECT_EQ(engine->asserts, std::vector<std::string>{"points should not be NULL"});
    EXPECT_EQ(a->count(), 1u);
}
