/*
 * Drives menus with injected touches and with the align calls, then checks which items were
 * pressed or activated and where they ended up. The touch tests build a scene with a touchable
 * node below the menu and read two records, the callbacks of the items and the events heard by
 * that node. Reading either record empties it, so a check covers only what happened since the last
 * read. The layout tests need no scene: they align menus of sized items and compare positions
 * relative to the menu's origin.
 */
#include <gtest/gtest.h>

#include "support/TouchInjection.h"

#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCSet.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "tests/lantern/menu_nodes/MenuFixture.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace lantern;
using namespace lantern::test;

namespace {

// Scene -> below (a touchable node over the whole window), then the menu with A at its origin
// and B 50 above it (both 40 x 20). The menu's origin is the window centre (240, 160).
class MenuTouchTest : public MenuFixture, public test::TouchFingers
{
public:
    void SetUp() override
    {
        MenuFixture::SetUp();
        scene = CCScene::create();
        // Tests drain the autorelease pool, so the scene needs a reference of its own, given back
        // in TearDown. The scene then keeps the other nodes alive through its child lists.
        scene->retain();
        below = CCNode::create();
        below->setContentSize(CCSize(480, 320));
        below->addScriptEventListener(NODE_TOUCH_EVENT, 1);
        A = item(1, 0, 0);
        B = item(2, 0, 50);
        menu = CCMenu::create(A, B, nullptr);
        scene->addChild(below);
        scene->addChild(menu);
        scene->onEnter();
        below->setTouchEnabled(true);
        scene->visit();
    }
    void TearDown() override
    {
        // Touches are let go before the scene is left and released, while the nodes they may
        // concern still exist.
        releaseFingers();
        scene->onExit();
        scene->cleanup();
        scene->release();
        MenuFixture::TearDown();
    }

    // send() casts these by value to TouchPhase, so the order must stay in step with that enum.
    enum Phase { Began, Moved, Ended, Cancelled };
    void send(Phase phase, CCTouch* t) { sendTouches(static_cast<TouchPhase>(phase), {t}); }
    /** The touch events the node below heard, by name. */
    std::vector<int> belowEvents()
    {
        std::vector<int> out;
        // Keeps the event numbers in the order they came; a tap gives 0 then 2, matching Began and
        // Ended.
        for (const auto& c : engine->callsNamed("executeNodeTouchEvent"))
            if (c.object == below && c.phase == 1)
                out.push_back(c.event);
        // Empties the engine's whole record, including calls that did not match the filter.
        engine->clear();
        return out;
    }

    // Apart from scene, these pointers hold no reference. A test that removes a node from the tree
    // must not use its pointer afterwards.
    CCScene* scene = nullptr;
    CCNode* below = nullptr;
    CCMenu* menu = nullptr;
    CCMenuItem *A = nullptr, *B = nullptr;
};

TEST_F(MenuTouchTest, TheItemUnderTheLiftingFingerIsActivated)
{
    // Items are centred on their positions, so A covers x 220 to 260 and y 150 to 170, and B the
    // same x with y 200 to 220.
    CCTouch* t = finger(240, 160);
    send(Began, t);
    EXPECT_TRUE(A->isSelected());
    move(t, 300, 160);  // off every item
    send(Moved, t);
    EXPECT_FALSE(A->isSelected());
    move(t, 245, 212);  // onto B
    send(Moved, t);
    EXPECT_TRUE(B->isSelected());
    // Disabling the menu mid-touch does not stop the touch.
    menu->setEnabled(false);
    // B is activated because the finger lifts there, although the touch began on A.
    send(Ended, t);
    EXPECT_FALSE(B->isSelected());
    EXPECT_EQ((Log{"selector:2", "script:2"}), take());
    // The menu took the touch when it began, so the node below hears none of its later phases
    // either.
    EXPECT_TRUE(belowEvents().empty());

    // Lifted beside every item: nothing.
    menu->setEnabled(true);
    CCTouch* u = finger(240, 160);
    send(Began, u);
    move(u, 100, 100);
    send(Moved, u);
    send(Ended, u);
    EXPECT_TRUE(take().empty());

    // A cancelled touch unselects and activates nothing.
    CCTouch* v = finger(240, 160);
    send(Began, v);
    // The finger is still on A, so only the phase keeps it from being activated.
    send(Cancelled, v);
    EXPECT_FALSE(A->isSelected());
    EXPECT_TRUE(take().empty());
}

TEST_F(MenuTouchTest, TouchesOnNoSelectableItemReachTheNodeBelow)
{
    struct Case
    {
        const char* what;
        // May be empty when the case needs no change. Changes to A and to the menu's enabled flag
        // are undone at the end of each round.
        std::function<void(MenuTouchTest&)> setup;
        float x, y;
        bool menuTakes;
    };
    // The first point lies just inside A's corner at (220, 150). Scaled by 2, A reaches from 200
    // to 280 across, so x = 275 hits it although its plain width ends at 260.
    const Case cases[] = {
        {"on A", nullptr, 225, 152, true},
        {"beside every item", nullptr, 100, 100, false},
        {"A disabled", [](MenuTouchTest& f) { f.A->setEnabled(false); }, 240, 160, false},
        {"A invisible", [](MenuTouchTest& f) { f.A->setVisible(false); }, 240, 160, false},
        {"menu disabled", [](MenuTouchTest& f) { f.menu->setEnabled(false); }, 240, 160, false},
        // Scaled items are hit by their transformed rectangle.
        {"A scaled by 2, touched outside its plain size",
         [](MenuTouchTest& f) { f.A->setScale(2); }, 275, 160, true},
        // Last: the menu moves under a hidden holder for good.
        {"menu under a hidden ancestor",
         [](MenuTouchTest& f) {
             CCNode* holder = CCNode::create();
             f.scene->addChild(holder);
             // The scene's child list may hold the last reference, so the menu is kept alive while
             // it changes parents.
             f.menu->retain();
             f.menu->removeFromParentAndCleanup(false);
             holder->addChild(f.menu);
             f.menu->release();
             holder->setVisible(false);
         },
         240, 160, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.setup)
            c.setup(*this);
        scene->visit();
        // Drops whatever the set-up and the visit recorded, so that only this tap is counted.
        engine->clear();
        CCTouch* t = finger(c.x, c.y);
        send(Began, t);
        send(Ended, t);
        EXPECT_EQ(c.menuTakes ? (Log{"selector:1", "script:1"}) : Log(), take());
        // Exactly one side gets the tap: either A's callbacks run, or the node below hears its
        // beginning and end.
        EXPECT_EQ(c.menuTakes ? std::vector<int>{} : (std::vector<int>{0, 2}), belowEvents());
        A->setEnabled(true);
        A->setVisible(true);
        A->setScale(1);
        menu->setEnabled(true);
    }
}

TEST_F(MenuTouchTest, CallbacksMayRemoveTheMenuOrTheItemDuringActivation)
{
    // The scene's child list is the menu's last owner: removal would free it mid-activation.
    onScript = [this](CCMenuItem*) { menu->removeFromParentAndCleanup(true); };
    // Drops the references left from creation, so that the removal in the callback really takes
    // away the last owner.
    CCPoolManager::sharedPoolManager()->pop();
    CCTouch* t = finger(240, 160);
    send(Began, t);
    send(Ended, t);
    // The script callback removes the menu, yet the activation has to finish without touching
    // freed objects.
    EXPECT_EQ((Log{"selector:1", "script:1"}), take());
    EXPECT_EQ(1u, scene->getChildrenCount());

    // A selector that removes its own item; the script listener still gets it.
    onScript = nullptr;
    // The first menu is gone, so this part builds its own; C sits at the new menu's origin, again
    // the window centre.
    CCMenuItem* C = item(3, 0, 0);
    CCMenu* other = CCMenu::createWithItem(C);
    scene->addChild(other);
    scene->visit();
    // The selector runs before the script listener, so the item must outlive its own removal until
    // the listener has been called.
    callee.onClick = [](CCMenuItem* i) { i->removeFromParentAndCleanup(true); };
    CCPoolManager::sharedPoolManager()->pop();  // the frame's drain: the menu owns the item alone
    CCTouch* u = finger(240, 160);
    send(Began, u);
    send(Ended, u);
    EXPECT_EQ((Log{"selector:3", "script:3"}), take());
    EXPECT_EQ(0u, other->getChildrenCount());
}

TEST_F(MenuTouchTest, AnItemRemovedWhileTrackedIsForgotten)
{
    struct Case
    {
        const char* what;
        std::function<void()> remove;
    };
    // The item can leave through its menu or by its own call, and the menu must stop tracking it
    // either way.
    const Case cases[] = {
        {"removeAllChildren", [this] { menu->removeAllChildrenWithCleanup(true); }},
        {"removeFromParent", [this] { A->removeFromParentAndCleanup(true); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCTouch* t = finger(240, 160);
        send(Began, t);
        c.remove();
        CCPoolManager::sharedPoolManager()->pop();  // the menu held A alone: it ends here
        A = nullptr;
        // The finger is still down, but there is no item left to press or activate, so neither
        // call may reach the old one.
        send(Moved, t);
        send(Ended, t);
        EXPECT_EQ(Log{}, take());
        // A new item under the finger is tracked as before.
        A = item(1, 0, 0);
        // Also gives the next case an item to remove, since A was destroyed above.
        menu->addChild(A);
        CCTouch* u = finger(240, 160);
        send(Began, u);
        send(Ended, u);
        EXPECT_EQ((Log{"selector:1", "script:1"}), take());
    }
}

class MenuLayoutTest : public MenuFixture
{
protected:
    // Makes a menu with one item per size, tagged from 1. Each starts at (7, 7), so an item that a
    // layout call left alone can be recognised.
    CCMenu* menuOf(std::initializer_list<CCSize> sizes)
    {
        CCMenu* m = CCMenu::create();
        int tag = 0;
        for (const CCSize& s : sizes)
            m->addChild(item(++tag, 7, 7, s.width, s.height));
        return m;
    }
    static std::vector<CCPoint> positions(CCMenu* m)
    {
        std::vector<CCPoint> out;
        CCObject* o = nullptr;
        CCARRAY_FOREACH(m->getChildren(), o)
        out.push_back(static_cast<CCNode*>(o)->getPosition());
        return out;
    }
    // Boxes the numbers, since the align calls take their counts as an array of objects.
    static CCArray* counts(std::initializer_list<int> values)
    {
        CCArray* a = CCArray::create();
        for (int v : values)
            a->addObject(CCInteger::create(v));
        return a;
    }
};

// Copies both lists once and stops at a size mismatch, so the loop stays in range. The fatal check
// returns from the enclosing function, so use it only where that returns void. A braced list needs
// parentheses around it because of its commas.
#define EXPECT_POSITIONS(expected, actual)                         \
    do {                                                           \
        const std::vector<CCPoint> e_ = (expected), a_ = (actual); \
        ASSERT_EQ(e_.size(), a_.size());                           \
        for (size_t i_ = 0; i_ < e_.size(); ++i_) {                \
            EXPECT_FLOAT_EQ(e_[i_].x, a_[i_].x) << i_;             \
            EXPECT_FLOAT_EQ(e_[i_].y, a_[i_].y) << i_;             \
        }                                                          \
    } while (0)

TEST_F(MenuLayoutTest, InitPlacesTheMenuAtTheWindowCentreAndTakesOnlyItems)
{
    CCMenu* m = CCMenu::create(item(1, 0, 0), item(2, 0, 0), nullptr);
    EXPECT_FLOAT_EQ(240, m->getPositionX());
    EXPECT_FLOAT_EQ(160, m->getPositionY());
    EXPECT_FLOAT_EQ(480, m->getContentSize().width);
    // Items get their index as z-order, so the second one has 1.
    EXPECT_EQ(1, static_cast<CCNode*>(m->getChildren()->objectAtIndex(1))->getZOrder());
    EXPECT_EQ(kCCTouchesOneByOne, m->getTouchMode());
    EXPECT_TRUE(m->isTouchEnabled());
    EXPECT_FALSE(m->isTouchSwallowEnabled());

    // A plain node is refused with an assertion, and the count stays at 2.
    m->addChild(CCNode::create());
    EXPECT_EQ(2u, m->getChildrenCount());
    EXPECT_EQ("Menu only supports MenuItem objects as children", engine->asserts.back());
}

TEST_F(MenuLayoutTest, LinesAreCentredOnTheOrigin)
{
    CCMenu* column = menuOf({{10, 20}, {10, 30}, {10, 40}});
    column->alignItemsVertically();
    // Heights 20, 30 and 40 with two gaps of 5 make 100, so the column starts at 50. The centres
    // are 50 - 10 = 40, 25 - 15 = 10 and -10 - 20 = -30.
    EXPECT_POSITIONS((std::vector<CCPoint>{{0, 40}, {0, 10}, {0, -30}}), positions(column));

    CCMenu* row = menuOf({{20, 5}, {40, 5}});
    // Layout has to use the scaled width, 40 * 0.5 = 20. The row then starts at -25, with centres
    // at -25 + 10 = -15 and 5 + 10 = 15.
    static_cast<CCNode*>(row->getChildren()->objectAtIndex(1))->setScaleX(0.5f);
    row->alignItemsHorizontallyWithPadding(10);
    // Widths 20 and 20 (scaled): total 50.
    EXPECT_POSITIONS((std::vector<CCPoint>{{-15, 0}, {15, 0}}), positions(row));
}

TEST_F(MenuLayoutTest, GridsSpreadRowsOverTheWindowAndColumnsOverTheirWidths)
{
    CCMenu* grid = menuOf({{30, 30}, {30, 30}, {30, 30}});
    // A row of 2 cuts the window into 480 / 3 = 160 wide steps, giving 160 - 240 = -80 and 320 -
    // 240 = 80; a row of 1 lands on 0. The height 30 + 5 + 30 = 65 is halved to a whole 32, hence
    // 32 - 15 = 17 and -3 - 15 = -18.
    grid->alignItemsInColumnsWithArray(counts({2, 1}));
    EXPECT_POSITIONS((std::vector<CCPoint>{{-80, 17}, {80, 17}, {0, -18}}), positions(grid));

    // Columns of (2, 1): widths 30 and 20, total -10 + 40 + 30 = 60, x starts at -30.
    CCMenu* columns = menuOf({{30, 10}, {30, 10}, {20, 10}});
    // The first column's centre is -30 + 15 = -15. The second starts 5 after it, at 5, so its
    // centre is 5 + 10 = 15. Heights start at the column's total, 10 + 5 + 10 = 25, and go down by
    // 20 to 5, less half the window height.
    columns->alignItemsInRowsWithArray(counts({2, 1}));
    EXPECT_POSITIONS((std::vector<CCPoint>{{-15, 25 - 160}, {-15, 5 - 160}, {15, 10 - 160}}), positions(columns));
}

TEST_F(MenuLayoutTest, CountsThatDoNotFitMoveNothing)
{
    // Each menu has three items. {0, 3} adds up to three but is still refused for its empty line,
    // and {2, 2} has room for four.
    const struct { const char* what; std::initializer_list<int> values; } cases[] = {
        {"too few counts", {1, 1}},
        {"a zero count", {0, 3}},
        {"last line not full", {2, 2}},
        {"no counts", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCMenu* m = menuOf({{30, 30}, {30, 30}, {30, 30}});
        // The engine's list keeps growing over the cases, so the count is taken first; each of the
        // two calls must add exactly one assertion.
        const size_t asserts = engine->asserts.size();
        m->alignItemsInColumnsWithArray(counts(c.values));
        m->alignItemsInRowsWithArray(counts(c.values));
        // All three items are still at (7, 7), so the counts are checked before the first item is
        // moved.
        EXPECT_POSITIONS((std::vector<CCPoint>(3, CCPoint(7, 7))), positions(m));
        EXPECT_EQ(asserts + 2, engine->asserts.size());
    }
}

}  // namespace
