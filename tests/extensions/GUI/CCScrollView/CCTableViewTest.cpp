#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/GUI/CCScrollView/CCArrayForObjectSorting.h"
#include "extensions/GUI/CCScrollView/CCSortedObject.h"
#include "ScrollFixture.h"
#include "TableFixture.h"
#include "support/TestHelpers.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

typedef std::vector<unsigned int> Indices;
typedef std::vector<std::string> Log;

Indices range(unsigned int from, unsigned int to)
{
    Indices out;
    for (unsigned int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

// A 100 x 200 table at the scene's origin with cells of 100 x 40.
class TableViewTest : public ScrollFixture
{
protected:
    void make(unsigned int n)
    {
        source.count = n;
        table = CCTableView::create(&source, CCSize(100, 200));
        table->setDelegate(&events);
        scene->addChild(table);
        scene->visit();
        table->reloadData();
    }
    /** Every cell in use is a child of the container once, at its index's place. */
    void expectConsistent(unsigned int n)
    {
        const Indices used = usedIndices(table, n + 4);
        EXPECT_EQ(used.size(), table->getContainer()->getChildrenCount());
        for (unsigned int i : used)
        {
            CCTableViewCell* cell = table->cellAtIndex(i);
            EXPECT_EQ(i, cell->getIdx());
            EXPECT_EQ(table->getContainer(), cell->getParent());
        }
    }

    CellSource source{0};
    CellEvents events;
    CCTableView* table = nullptr;
};

TEST_F(TableViewTest, BothFillOrdersShowTheirFirstScreenAfterAReload)
{
    make(10);
    events.recycled.clear();
    // Bottom-up: cell 0 at the bottom; the reload shows the top (a boundary value goes to the
    // cell the search probes first, here 4).
    EXPECT_EQ(range(4, 9), usedIndices(table, 10));
    EXPECT_FLOAT_EQ(-200, table->getContentOffset().y);
    EXPECT_FLOAT_EQ(0, table->cellAtIndex(4)->getPosition().y + 0 - 160);
    EXPECT_FLOAT_EQ(360, table->cellAtIndex(9)->getPosition().y);

    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    EXPECT_EQ(6u, events.recycled.size());
    EXPECT_EQ(range(0, 4), usedIndices(table, 10));
    EXPECT_FLOAT_EQ(360, table->cellAtIndex(0)->getPosition().y);
    EXPECT_FLOAT_EQ(200, table->cellAtIndex(4)->getPosition().y);
    // The same order again changes nothing.
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    EXPECT_EQ(6u, events.recycled.size());
    expectConsistent(10);
}

TEST_F(TableViewTest, ASweepOverOneHundredCellsRecyclesThemOldestFirst)
{
    make(100);
    EXPECT_EQ(range(94, 99), usedIndices(table, 100));
    for (float y = -3800; y <= 0; y += 10)
    {
        table->setContentOffset(CCPoint(0, y));
        const Indices used = usedIndices(table, 100);
        ASSERT_FALSE(used.empty());
        EXPECT_LE(used.size(), 7u);
        EXPECT_EQ(range(used.front(), used.back()), used);
        // The window of the view, [-y, -y + 200], lies inside the cells in use.
        EXPECT_LE(used.front() * 40.0f, -y);
        EXPECT_GE((used.back() + 1) * 40.0f, -y + 200);
    }
    EXPECT_EQ(0u, usedIndices(table, 100).front());
    EXPECT_EQ(nullptr, table->cellAtIndex(50));
    EXPECT_LE(source.created, 8);
    EXPECT_GE(source.reused, 90);
    // The free queue hands cells back in the order they went into it.
    ASSERT_LE(source.dequeued.size(), events.recycled.size());
    for (size_t i = 0; i < source.dequeued.size(); ++i)
        ASSERT_EQ(events.recycled[i], source.dequeued[i]) << i;
    expectConsistent(100);
}

TEST_F(TableViewTest, TapsAreTouchedEventsAndDragsOnlyHighlightBriefly)
{
    make(10);
    // (50, 100) on screen is y 300 of the content: cell 7.
    CCTouch* tap = finger(50, 100);
    send(Began, tap);
    EXPECT_EQ((Log{"highlight:7"}), events.take());
    moveTo(tap, 50, 105);
    send(Ended, tap);
    EXPECT_EQ((Log{"unhighlight:7", "touched:7"}), events.take());

    CCTouch* drag = finger(50, 100);
    send(Began, drag);
    moveTo(drag, 50, 120);
    EXPECT_EQ((Log{"highlight:7", "unhighlight:7"}), events.take());
    send(Ended, drag);
    EXPECT_TRUE(events.take().empty());

    // Lifted just beside the table: no touched event.
    CCTouch* beside = finger(97, 100);
    send(Began, beside);
    moveTo(beside, 102, 100);
    send(Ended, beside);
    EXPECT_EQ((Log{"highlight:7"}), events.take());

    // A second finger ends the highlight; a cancel does too.
    CCTouch* first = finger(50, 100);
    send(Began, first);
    CCTouch* second = finger(50, 60);
    EXPECT_TRUE(table->ccTouchBegan(second, nullptr));
    EXPECT_EQ((Log{"highlight:7", "unhighlight:7"}), events.take());
    table->ccTouchEnded(second, nullptr);
    send(Ended, first);
    EXPECT_TRUE(events.take().empty());
    CCTouch* cancelled = finger(50, 100);
    send(Began, cancelled);
    send(Cancelled, cancelled);
    EXPECT_EQ((Log{"highlight:7", "unhighlight:7"}), events.take());
}

TEST_F(TableViewTest, InsertAndRemoveRenumberTheCellsAndTheirIndices)
{
    make(10);
    CCTableViewCell* six = table->cellAtIndex(6);
    source.count = 11;
    table->insertCellAtIndex(6);
    EXPECT_EQ(six, table->cellAtIndex(7));
    EXPECT_FLOAT_EQ(280, six->getPosition().y);
    EXPECT_EQ(range(4, 10), usedIndices(table, 11));
    EXPECT_FLOAT_EQ(440, table->getContainer()->getContentSize().height);
    table->setContentOffset(table->getContentOffset());
    expectConsistent(11);

    // An insertion before the cells in view moves all of them.
    CCTableViewCell* four = table->cellAtIndex(4);
    source.count = 12;
    table->insertCellAtIndex(1);
    EXPECT_EQ(four, table->cellAtIndex(5));
    table->setContentOffset(table->getContentOffset());
    expectConsistent(12);

    source.count = 11;
    CCTableViewCell* eight = table->cellAtIndex(8);
    CCTableViewCell* removed = table->cellAtIndex(7);
    table->removeCellAtIndex(7);
    EXPECT_EQ(removed, events.recycled.back());
    EXPECT_EQ(eight, table->cellAtIndex(7));
    EXPECT_FLOAT_EQ(280, eight->getPosition().y);
    table->setContentOffset(table->getContentOffset());
    expectConsistent(11);

    // Out of range, invalid or without a cell in use: nothing.
    const size_t recycled = events.recycled.size();
    table->removeCellAtIndex(11);
    table->removeCellAtIndex(~0u);
    table->removeCellAtIndex(0);
    table->insertCellAtIndex(11);
    table->updateCellAtIndex(11);
    EXPECT_EQ(recycled, events.recycled.size());
}

TEST_F(TableViewTest, ACountChangedWithoutALayoutReadsNoPositionPastTheEnd)
{
    make(10);
    source.count = 40;
    table->setVerticalFillOrder(kCCTableViewFillTopDown);  // reload: the layout follows
    source.count = 80;
    for (float y : {-1400.0f, -3000.0f, 0.0f, 100.0f})
    {
        table->setContentOffset(CCPoint(0, y));
        expectConsistent(80);
    }
    source.count = 5;
    table->setContentOffset(CCPoint(0, -800));
    CCTouch* t = finger(50, 100);
    send(Began, t);
    send(Ended, t);
}

// A data source that answers more cells than the limit has the limit laid out (logged).
TEST_F(TableViewTest, CountsPastTheLimitAreHeldToIt)
{
    const unsigned int limit = CCTableView::kMaxCells;
    struct Case
    {
        unsigned int count;
        bool logged;
    } cases[] = {{limit, false}, {limit + 1, true}, {0xFFFFFFFFu, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        StdoutCapture out;
        make(c.count);
        EXPECT_EQ(out.finish().find("cells are above the limit of 65536") != std::string::npos, c.logged);
        EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, 40.0f * limit);
        // The reload shows the top of the table: the last cell laid out.
        EXPECT_NE(nullptr, table->cellAtIndex(limit - 1));
        EXPECT_EQ(nullptr, table->cellAtIndex(limit));
        table->removeFromParentAndCleanup(true);
    }
}

TEST_F(TableViewTest, AnEmptyTableHasNoCellsAndTouchesHitNone)
{
    make(0);
    EXPECT_EQ(0u, table->getContainer()->getChildrenCount());
    EXPECT_TRUE(table->getContainer()->getContentSize().equals(CCSize(0, 0)));
    EXPECT_EQ(nullptr, table->dequeueCell());
    EXPECT_EQ(nullptr, table->cellAtIndex(0));
    CCTouch* t = finger(50, 100);
    send(Began, t);
    send(Ended, t);
    EXPECT_TRUE(events.take().empty());
    EXPECT_EQ(0, events.scrolls);
}

TEST_F(TableViewTest, EveryHandlerKindIsReleasedWhenTheTableDies)
{
    make(3);
    for (int kind = 0; kind <= 8; ++kind)
        table->registerScriptHandler(100 + kind, kind);
    table->registerScriptHandler(200, CCTableView::kTableCellTouched);
    EXPECT_EQ((std::vector<int>{102}), released());
    engine->clear();
    table->removeFromParent();
    CCPoolManager::purgePoolManager();
    EXPECT_EQ((std::vector<int>{100, 101, 200, 103, 104, 105, 106, 107, 108}), released());
}

TEST(CCArrayForObjectSortingTest, KeepsMembersInIdOrder)
{
    CCArrayForObjectSorting* array = new CCArrayForObjectSorting();
    std::vector<CCSortedObject*> made;
    auto add = [&](unsigned int id) {
        CCSortedObject* o = new CCSortedObject();
        o->setObjectID(id);
        array->insertSortedObject(o);
        o->release();
        made.push_back(o);
        return o;
    };
    auto ids = [&] {
        std::vector<unsigned int> out;
        for (unsigned int i = 0; i < array->count(); ++i)
            out.push_back(array->sortableAtIndex(i)->getObjectID());
        return out;
    };
    add(2);
    add(9);
    CCSortedObject* five = add(5);
    EXPECT_EQ(five, array->objectWithObjectID(5));
    EXPECT_EQ(nullptr, array->objectWithObjectID(6));
    add(6);
    add(1);
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 5, 6, 9}), ids());
    array->removeSortedObject(five);
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 6, 9}), ids());
    EXPECT_EQ(~0u, array->indexOfSortedObject(nullptr));
    array->release();
}

// A reload asked for from inside a reload (by the data source's count or by a cell's recycle) is
// refused with a log line: the outer one lays the table out once, whole.
TEST_F(TableViewTest, AReloadFromInsideAReloadIsRefused)
{
    struct Reloading : CellSource, CellEvents
    {
        Reloading() : CellSource(10) {}
        unsigned int numberOfCellsInTableView(CCTableView* t) override
        {
            ++asked;
            if (nesting && fromCount && asked < 100)
                t->reloadData();
            return count;
        }
        void tableCellWillRecycle(CCTableView* t, CCTableViewCell*) override
        {
            if (nesting && !fromCount && ++recycled < 100)
                t->reloadData();
        }
        bool nesting = false;
        bool fromCount = true;
        int asked = 0;
        int recycled = 0;
    };
    for (bool fromCount : {true, false})
    {
        SCOPED_TRACE(fromCount ? "count" : "recycle");
        Reloading source;
        source.fromCount = fromCount;
        table = CCTableView::create(&source, CCSize(100, 200));
        table->setDelegate(&source);
        scene->addChild(table);
        source.asked = 0;
        table->reloadData();
        const int asked = source.asked;
        const Indices shown = usedIndices(table, 14);
        StdoutCapture out;
        source.nesting = true;
        source.asked = 0;
        table->reloadData();
        EXPECT_NE(out.finish().find("reloadData is refused while the table reloads"), std::string::npos);
        EXPECT_EQ(asked, source.asked);
        expectConsistent(10);
        EXPECT_EQ(shown, usedIndices(table, 14));
        table->removeFromParentAndCleanup(true);
    }
}

}  // namespace

namespace {

/** A cell that counts the cells alive. */
struct CountedCell : CCTableViewCell
{
    CountedCell() { ++alive; }
    ~CountedCell() override { --alive; }
    static int alive;
};
int CountedCell::alive = 0;

/** Makes a new cell for every index, never taking one from the queue. */
struct NewCellSource : CellSource
{
    NewCellSource() : CellSource(50) {}
    CCTableViewCell* tableCellAtIndex(CCTableView*, unsigned int) override
    {
        ++created;
        CCTableViewCell* cell = new CountedCell();
        cell->autorelease();
        return cell;
    }
};

}  // namespace

// The queue of free cells keeps at most three screens of cells (at least 32): a data source
// that never dequeues does not make the table keep every cell it ever made.
TEST_F(TableViewTest, TheFreeCellQueueIsBoundedAndStillFeedsReuse)
{
    NewCellSource fresh;
    table = CCTableView::create(&fresh, CCSize(100, 200));
    scene->addChild(table);
    for (int i = 0; i < 200; ++i)
    {
        table->reloadData();
        CCPoolManager::sharedPoolManager()->pop();  // the frame's drain
    }
    EXPECT_GE(fresh.created, 1000);
    const int inView = static_cast<int>(usedIndices(table, 50).size());
    EXPECT_EQ(6, inView);
    EXPECT_EQ(inView + static_cast<int>(CCTableView::kMinFreeCells), CountedCell::alive);
    table->removeFromParentAndCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(0, CountedCell::alive);

    // A source that dequeues still gets every cell back across reloads and scrolls.
    make(100);
    const int created = source.created;
    for (int i = 0; i < 50; ++i)
    {
        table->reloadData();
        table->setContentOffset(CCPoint(0, -40.0f * (i % 90)));
    }
    EXPECT_LE(source.created - created, 2);
    expectConsistent(100);
}

// A cell released while touched (by a reload past the queue's bound, or by a handler) is not
// reached when the touch ends.
TEST_F(TableViewTest, ATouchedCellTheTableLetsGoIsForgotten)
{
    struct Reloader : NewCellSource, CellEvents
    {
        void tableCellUnhighlight(CCTableView* t, CCTableViewCell* c) override
        {
            CellEvents::tableCellUnhighlight(t, c);
            for (int i = 0; reload && i < 10; ++i)
                t->reloadData();
        }
        bool reload = false;
    } fresh;
    table = CCTableView::create(&fresh, CCSize(100, 200));
    table->setDelegate(&fresh);
    scene->addChild(table);
    for (int i = 0; i < 10; ++i)
        table->reloadData();  // the queue is full from here on
    CCPoolManager::sharedPoolManager()->pop();

    CCTouch* t = finger(50, 100);
    send(Began, t);
    EXPECT_EQ((Log{"highlight:47"}), fresh.take());
    table->reloadData();  // the touched cell passes the bound and ends
    send(Ended, t);
    EXPECT_TRUE(fresh.take().empty());

    // A handler that reloads between the unhighlight and the touched event: the touched event
    // gets the cell, recycled (no index) but alive.
    fresh.reload = true;
    CCTouch* u = finger(50, 100);
    send(Began, u);
    send(Ended, u);
    EXPECT_EQ((Log{"highlight:47", "unhighlight:47", "touched:" + std::to_string(~0u)}), fresh.take());
    table->removeFromParentAndCleanup(true);
}
