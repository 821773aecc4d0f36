#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCString.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"
#include "platform/CCDevice.h"
#include "platform/linux/HostSettings.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

const unsigned int kCells = 60;
const int kButtonTag = 1;

/** Cells of 200 x 40, each holding a 100 x 30 button at its centre titled with the cell's index.
 *  A reused cell keeps its button and is retitled. A tap on a button logs its cell's index,
 *  unless the table took the touch as a drag. */
class ButtonCells : public CCObject, public CCTableViewDataSource
{
public:
    CCSize cellSizeForTable(CCTableView*) override { return CCSize(200, 40); }
    CCTableViewCell* tableCellAtIndex(CCTableView* view, unsigned int idx) override
    {
        CCTableViewCell* cell = view->dequeueCell();
        if (cell)
        {
            ++reused;
        }
        else
        {
            ++created;
            cell = new CCTableViewCell();
            cell->autorelease();
            CCControlButton* button = CCControlButton::create("", "Arial", 14);
            button->setPreferredSize(CCSize(100, 30));
            button->setPosition(CCPoint(100, 20));
            // The table under the button sees the touch too, so that it scrolls from anywhere.
            button->setTouchSwallowEnabled(false);
            button->addTargetWithActionForControlEvents(this, cccontrol_selector(ButtonCells::tapped),
                                                        CCControlEventTouchUpInside);
            button->addTargetWithActionForControlEvents(this, cccontrol_selector(ButtonCells::pressed),
                                                        CCControlEventTouchDown);
            cell->addChild(button, 0, kButtonTag);
        }
        buttonOf(cell)->setTitleForState(CCString::createWithFormat("%u", idx), CCControlStateNormal);
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return kCells; }

    void tapped(CCObject* sender, unsigned int)
    {
        if (table->isTouchMoved())
            return;
        taps.push_back(static_cast<CCTableViewCell*>(static_cast<CCNode*>(sender)->getParent())->getIdx());
    }
    void pressed(CCObject*, unsigned int) { ++presses; }

    static CCControlButton* buttonOf(CCTableViewCell* cell)
    {
        return static_cast<CCControlButton*>(cell->getChildByTag(kButtonTag));
    }

    CCTableView* table = nullptr;
    int created = 0;
    int reused = 0;
    int presses = 0;
    std::vector<unsigned int> taps;
};

// A 200 x 200 table at (140, 60), filled from the top, on a device of 160 dots per inch.
class ButtonTableTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        host::HostSettings::shared().set("device.idiom", "other");
        host::HostSettings::shared().set("device.scale", "1");
        CCDevice::resetDPICache();
        ControlFixture::SetUp();
        ASSERT_EQ(160, CCDevice::getDPI());
        table = CCTableView::create(&cells, CCSize(200, 200));
        cells.table = table;
        table->setPosition(CCPoint(140, 60));
        table->setVerticalFillOrder(kCCTableViewFillTopDown);
        scene->addChild(table);
        table->reloadData();
        frame();
    }
    void TearDown() override
    {
        ControlFixture::TearDown();
        host::HostSettings::shared().reset();
        CCDevice::resetDPICache();
    }

    /** The indices with a cell in use, lowest first. */
    std::vector<unsigned int> shown()
    {
        std::vector<unsigned int> out;
        for (unsigned int i = 0; i < kCells; ++i)
            if (table->cellAtIndex(i))
                out.push_back(i);
        return out;
    }
    /** The centre of the cell's button on the screen. */
    CCPoint centreOf(unsigned int idx)
    {
        CCControlButton* button = ButtonCells::buttonOf(table->cellAtIndex(idx));
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    /** The lowest shown cell whose button lies wholly above y = 70. */
    unsigned int lowestWholeButton()
    {
        const std::vector<unsigned int> cellsInUse = shown();
        for (auto it = cellsInUse.rbegin(); it != cellsInUse.rend(); ++it)
            if (centreOf(*it).y - 15 >= 70)
                return *it;
        return cellsInUse.front();
    }
    /** A finger put down at from and moved up by dy in steps of 4, one a frame, then lifted
     *  and left to settle. The content follows the finger closely enough that the finger stays
     *  on the button it began on. */
    void drag(CCPoint from, float dy)
    {
        CCTouch* t = finger(from.x, from.y);
        send(Began, t);
        frame();
        for (float y = 4; y <= dy; y += 4)
        {
            move(t, from.x, from.y + y);
            send(Moved, t);
            frame();
        }
        send(Ended, t);
        for (int i = 0; i < 90; ++i)
            frame();
    }
    void tap(CCPoint at)
    {
        CCTouch* t = finger(at.x, at.y);
        send(Began, t);
        frame();
        move(t, at.x + 2, at.y + 2);  // a wobble under the drag threshold
        send(Moved, t);
        frame();
        send(Ended, t);
        frame();
    }

    ButtonCells cells;
    CCTableView* table = nullptr;
};

TEST_F(ButtonTableTest, DragsOverTheButtonsScrollAndRecycleWithoutFiringThem)
{
    ASSERT_EQ(0u, shown().front());
    int drags = 0;
    while (shown().back() < kCells - 1 && drags < 40)
    {
        drag(centreOf(lowestWholeButton()), 150);
        ++drags;
        for (unsigned int i : shown())
        {
            CCControlButton* button = ButtonCells::buttonOf(table->cellAtIndex(i));
            ASSERT_EQ(std::to_string(i), button->getCurrentTitle()->getCString());
            EXPECT_FALSE(button->isHighlighted());
        }
    }
    EXPECT_EQ(kCells - 1, shown().back());
    EXPECT_GT(drags, 3);
    // Every drag began on a button, and none of them fired it.
    EXPECT_EQ(drags, cells.presses);
    EXPECT_TRUE(cells.taps.empty());
    EXPECT_LE(cells.created, 8);
    EXPECT_GE(cells.reused, static_cast<int>(kCells) - 8);
}

TEST_F(ButtonTableTest, ATapOnAButtonFiresItOnceAndATapBesideItDoesNot)
{
    tap(centreOf(2));
    EXPECT_EQ((std::vector<unsigned int>{2}), cells.taps);
    // The cell's margin beside the button.
    CCPoint beside = centreOf(3);
    beside.x -= 80;
    tap(beside);
    EXPECT_EQ((std::vector<unsigned int>{2}), cells.taps);

    // After a scroll, a recycled cell's button answers for its new index.
    drag(centreOf(lowestWholeButton()), 150);
    const unsigned int idx = lowestWholeButton();
    ASSERT_GT(idx, 5u);
    cells.taps.clear();
    tap(centreOf(idx));
    EXPECT_EQ((std::vector<unsigned int>{idx}), cells.taps);
}

}  // namespace
