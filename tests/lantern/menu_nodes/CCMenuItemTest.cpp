#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "cocoa/CCWeakRef.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemFont.h"
#include "menu_nodes/CCMenuItemLabel.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "menu_nodes/CCMenuItemToggle.h"
#include "tests/lantern/menu_nodes/MenuFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

class MenuItemTest : public MenuFixture
{
protected:
    CCActionManager* actions() { return CCDirector::sharedDirector()->getActionManager(); }
    static CCNode* image(float w, float h)
    {
        CCNode* n = CCNode::create();
        n->setContentSize(CCSize(w, h));
        return n;
    }
};

TEST_F(MenuItemTest, ActivationCallsTheSelectorThenTheListenersOnlyWhenEnabled)
{
    CCMenuItem* i = item(7, 100, 50);
    i->activate();
    EXPECT_EQ((Log{"selector:7", "script:7"}), take());
    i->setEnabled(false);
    i->activate();
    EXPECT_TRUE(take().empty());

    // No listener list: the script engine is not called.
    CCMenuItem* bare = CCMenuItem::create(&callee, menu_selector(MenuCallee::clicked));
    bare->activate();
    EXPECT_EQ((Log{"selector:-1"}), take());

    const CCRect r = i->rect();
    EXPECT_EQ(CCRect(80, 40, 40, 20).origin.x, r.origin.x);
    EXPECT_FLOAT_EQ(40, r.origin.y);
    EXPECT_FLOAT_EQ(40, r.size.width);
    EXPECT_FLOAT_EQ(20, r.size.height);
}

// A Lua error is a C++ exception: one unwinding out of the script listener leaves the item no
// extra reference.
TEST_F(MenuItemTest, AnErrorUnwindingOutOfActivationLeavesTheItemItsReferences)
{
    CCMenuItem* i = item(7, 100, 50);
    const unsigned int held = i->retainCount();
    onScript = [](CCMenuItem*) { throw std::runtime_error("a Lua error"); };
    EXPECT_THROW(i->activate(), std::runtime_error);
    EXPECT_EQ(i->retainCount(), held);
    CCWeakRef<CCMenuItem> weak(i);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_FALSE(weak);
}

TEST_F(MenuItemTest, LabelZoomsFromItsFirstRestScaleAndTintsWhenDisabled)
{
    CCNode* label = image(50, 10);
    label->setColor(ccc3(10, 20, 30));
    CCMenuItemLabel* i = CCMenuItemLabel::create(label);
    EXPECT_FLOAT_EQ(50, i->getContentSize().width);
    EXPECT_FLOAT_EQ(0, label->getAnchorPoint().x);
    i->onEnter();  // a running item's actions are not paused

    i->selected();
    actions()->update(0);
    actions()->update(0.05f);
    EXPECT_GT(i->getScale(), 1.0f);
    i->selected();  // pressed again mid-zoom: the rest scale stays 1
    actions()->update(0);
    actions()->update(0.2f);
    EXPECT_FLOAT_EQ(1.2f, i->getScale());
    i->unselected();
    actions()->update(0);
    actions()->update(0.2f);
    EXPECT_FLOAT_EQ(1.0f, i->getScale());
    i->selected();
    actions()->update(0);
    actions()->update(0.05f);
    i->activate();
    EXPECT_FLOAT_EQ(1.0f, i->getScale());
    EXPECT_EQ(0u, actions()->numberOfRunningActionsInTarget(i));

    i->setEnabled(false);
    EXPECT_EQ(126, label->getColor().r);
    i->setEnabled(false);  // no second backup of the grey
    i->setEnabled(true);
    EXPECT_EQ(10, label->getColor().r);
    EXPECT_EQ(30, label->getColor().b);

    // A plain node shows no text; setting the same label again keeps it.
    i->setString("ignored");
    i->setLabel(label);
    EXPECT_EQ(label, i->getLabel());
    EXPECT_EQ(i, label->getParent());
    i->onExit();
}

TEST_F(MenuItemTest, SpriteItemShowsTheImageOfItsState)
{
    struct Case
    {
        const char* what;
        bool withSelected, withDisabled, enabled, pressed;
        const char* shown;  // one letter per image: normal, selected, disabled
    };
    const Case cases[] = {
        {"enabled", true, true, true, false, "N"},
        {"pressed", true, true, true, true, "S"},
        {"pressed without a selected image", false, true, true, true, "N"},
        {"disabled", true, true, false, false, "D"},
        {"disabled without a disabled image", true, false, false, false, "N"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCNode* n = image(30, 20);
        CCNode* s = c.withSelected ? image(1, 1) : nullptr;
        CCNode* d = c.withDisabled ? image(1, 1) : nullptr;
        CCMenuItemSprite* i = CCMenuItemSprite::create(n, s, d);
        i->setEnabled(c.enabled);
        if (c.pressed)
            i->selected();
        std::string shown;
        if (n->isVisible()) shown += "N";
        if (s && s->isVisible()) shown += "S";
        if (d && d->isVisible()) shown += "D";
        EXPECT_EQ(c.shown, shown);
    }

    CCNode* n = image(30, 20);
    CCNode* s = image(5, 5);
    CCMenuItemSprite* i = CCMenuItemSprite::create(n, s);
    EXPECT_FLOAT_EQ(30, i->getContentSize().width);
    EXPECT_EQ(n, i->getChildByTag(1));
    EXPECT_EQ(s, i->getChildByTag(2));
    // Giving a role the image it (or the normal role) already holds changes nothing.
    i->setSelectedImage(n);
    i->setSelectedImage(s);
    i->setDisabledImage(n);
    EXPECT_EQ(s, i->getSelectedImage());
    EXPECT_EQ(nullptr, i->getDisabledImage());
    EXPECT_EQ(2u, i->getChildrenCount());
    // No normal image: the size stays, and the next one sets it again.
    i->setNormalImage(nullptr);
    EXPECT_EQ(nullptr, n->getParent());
    EXPECT_FLOAT_EQ(30, i->getContentSize().width);
    i->selected();
    i->setNormalImage(image(12, 4));
    EXPECT_FLOAT_EQ(12, i->getContentSize().width);
}

TEST_F(MenuItemTest, APartRemovedUnderItsItemLeavesItsSlotEmpty)
{
    // Each case makes an item, removes one of its parts and says where the item keeps it.
    struct Case
    {
        const char* what;
        std::function<CCMenuItem*(CCNode*& part)> make;
        std::function<CCNode*(CCMenuItem*)> slot;
    };
    auto sprite = [](CCMenuItem* i) { return static_cast<CCMenuItemSprite*>(i); };
    auto label = [](CCMenuItem* i) { return static_cast<CCMenuItemLabel*>(i); };
    const Case cases[] = {
        {"sprite, normal image",
         [](CCNode*& part) { return CCMenuItemSprite::create(part = image(4, 4), image(4, 4), image(4, 4)); },
         [&](CCMenuItem* i) { return sprite(i)->getNormalImage(); }},
        {"sprite, selected image",
         [](CCNode*& part) { return CCMenuItemSprite::create(image(4, 4), part = image(4, 4), image(4, 4)); },
         [&](CCMenuItem* i) { return sprite(i)->getSelectedImage(); }},
        {"sprite, disabled image",
         [](CCNode*& part) { return CCMenuItemSprite::create(image(4, 4), image(4, 4), part = image(4, 4)); },
         [&](CCMenuItem* i) { return sprite(i)->getDisabledImage(); }},
        {"label", [](CCNode*& part) { return CCMenuItemLabel::create(part = CCLabelTTF::create("a", "", 12)); },
         [&](CCMenuItem* i) { return label(i)->getLabel(); }},
        {"font", [](CCNode*& part) {
             CCMenuItemFont* i = CCMenuItemFont::create("a");
             part = i->getLabel();
             return i;
         },
         [&](CCMenuItem* i) { return label(i)->getLabel(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCNode* part = nullptr;
        CCMenuItem* i = c.make(part);
        i->retain();
        part->removeFromParentAndCleanup(true);
        CCPoolManager::sharedPoolManager()->pop();  // the item's child list held the part alone
        EXPECT_EQ(nullptr, c.slot(i));
        // Nothing the item does next reaches the part.
        i->selected();
        i->unselected();
        i->setEnabled(false);
        i->setEnabled(true);
        i->visit();
        if (CCMenuItemLabel* l = dynamic_cast<CCMenuItemLabel*>(i))
            l->setString("b");
        if (CCMenuItemFont* f = dynamic_cast<CCMenuItemFont*>(i))
            f->setFontSizeObj(20);
        actions()->removeAllActions();
        i->release();
    }

    // A part removed but kept alive elsewhere is no longer the item's either.
    CCNode* n = image(30, 20);
    CCMenuItemSprite* i = CCMenuItemSprite::create(n, image(5, 5));
    CCNode* other = CCNode::create();
    n->removeFromParentAndCleanup(false);
    other->addChild(n);
    EXPECT_EQ(nullptr, i->getNormalImage());
    n->setVisible(false);
    i->unselected();
    EXPECT_FALSE(n->isVisible());
    i->setNormalImage(n);  // refused by the tree: it has a parent
    EXPECT_EQ(other, n->getParent());
}

// A toggle owns its sub-items: one that is the toggle, is above it, or holds it (as a child or a
// sub-item of a toggle in it) would own its owner, and is refused.
TEST_F(MenuItemTest, ToggleRefusesSubItemsThatHoldIt)
{
    CCMenuItemToggle* outer = CCMenuItemToggle::create(item(1, 0, 0, 10, 10));
    CCMenuItemToggle* inner = CCMenuItemToggle::create(item(2, 0, 0, 10, 10));
    outer->addSubItem(inner);   // not selected: held only as a sub-item
    CCMenuItemToggle* shown = CCMenuItemToggle::create(outer);  // selected: outer is its child
    CCMenuItemToggle* lone = CCMenuItemToggle::create(item(3, 0, 0, 10, 10));
    struct Case { CCMenuItemToggle* toggle; CCMenuItem* item; unsigned int count; };
    const Case cases[] = {
        {lone, lone, 1},     // itself
        {inner, outer, 1},   // holds it as a sub-item
        {outer, shown, 2},   // above it: outer is shown's child
        {lone, outer, 2},    // holds nothing of lone: taken
    };
    for (const Case& c : cases)
    {
        c.toggle->addSubItem(c.item);
        EXPECT_EQ(c.count, c.toggle->getSubItems()->count());
    }
}

TEST_F(MenuItemTest, ToggleAdvancesBeforeItsCallbacksAndIgnoresMissingSubItems)
{
    CCMenuItem* first = item(10, 0, 0, 40, 20);
    CCMenuItemToggle* toggle = CCMenuItemToggle::create(first);
    toggle->addSubItem(item(11, 0, 0, 60, 30));
    toggle->addSubItem(item(12, 0, 0, 80, 40));
    toggle->setTarget(&callee, menu_selector(MenuCallee::clicked));
    EXPECT_EQ(0u, toggle->getSelectedIndex());
    toggle->setSelectedIndex(2);
    EXPECT_FLOAT_EQ(80, toggle->getContentSize().width);
    EXPECT_FLOAT_EQ(40, toggle->selectedItem()->getPositionX());
    EXPECT_EQ(1u, toggle->getChildrenCount());

    unsigned int indexSeen = 99;
    callee.onClick = [&](CCMenuItem* sender) { indexSeen = static_cast<CCMenuItemToggle*>(sender)->getSelectedIndex(); };
    toggle->activate();
    EXPECT_EQ(0u, indexSeen);
    EXPECT_EQ(toggle->selectedItem(), toggle->getChildByTag(CCMenuItemToggle::kCurrentItemTag));
    EXPECT_EQ(first, toggle->selectedItem());

    // Pressing and disabling reach the sub-items.
    toggle->selected();
    EXPECT_TRUE(toggle->selectedItem()->isSelected());
    toggle->unselected();
    toggle->setEnabled(false);
    EXPECT_FALSE(static_cast<CCMenuItem*>(toggle->getSubItems()->objectAtIndex(2))->isEnabled());
    toggle->setEnabled(true);

    // Out of range: nothing changes.
    toggle->setSelectedIndex(3);
    EXPECT_EQ(0u, toggle->getSelectedIndex());

    // Without sub-items nothing is shown, pressed or advanced, but the callbacks still run.
    CCMenuItemToggle* empty = CCMenuItemToggle::create();
    empty->setTarget(&callee, menu_selector(MenuCallee::clicked));
    EXPECT_EQ(nullptr, empty->selectedItem());
    empty->selected();
    empty->unselected();
    empty->setSelectedIndex(0);
    callee.onClick = nullptr;
    take();
    empty->activate();
    EXPECT_EQ((Log{"selector:-1"}), take());
    EXPECT_EQ(0u, empty->getChildrenCount());
    // A sub-item added later shows only once an index is chosen.
    CCMenuItem* later = item(20, 0, 0);
    empty->addSubItem(later);
    EXPECT_EQ(nullptr, empty->selectedItem());
    empty->activate();
    EXPECT_EQ(later, empty->selectedItem());

    // The sub-item array is open to writes: what is no menu item is skipped.
    empty->getSubItems()->addObject(CCString::create("no item"));
    empty->setEnabled(false);
    empty->setEnabled(true);
    empty->activate();
    EXPECT_EQ(nullptr, empty->selectedItem());
    EXPECT_EQ(0u, empty->getChildrenCount());
    empty->selected();
    empty->activate();
    EXPECT_EQ(later, empty->selectedItem());
}

}  // namespace
