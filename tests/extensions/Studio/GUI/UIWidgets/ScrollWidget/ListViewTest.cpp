/*
 * Checks that a list view keeps its items, its child nodes and its inner container in step while
 * items are added, removed, aligned or cloned, and that touches report the right item. Most tests
 * fill a list inside a running touch group, draw a frame so that layout takes place, then compare
 * edges and sizes. The inner container grows with the items but is not laid out smaller than the
 * view. The refusal test works outside the scene and compares reference counts instead.
 */
#include <functional>
#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"
#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "support/TestHelpers.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace lantern::ui;

namespace {

// Records selection events as text, such as "start 2". The index is read from the list during the
// call, so the log also shows that the list had set its index before it told the listener.
class SelectionEvents : public CCObject
{
public:
    void on(CCObject* sender, ListViewEventType type)
    {
        const int index = static_cast<ListView*>(sender)->getCurSelectedIndex();
        // A type other than the start event is logged as an end.
        log.push_back(std::string(type == LISTVIEW_ONSELECTEDITEM_START ? "start " : "end ") + std::to_string(index));
    }
    std::vector<std::string> log;
};

// Makes a named item of fixed size. The flag has to be off for the given size to count, since a
// bare widget has no content to take a size from.
Widget* item(const char* name, float w = 200, float h = 40)
{
    Widget* i = Widget::create();
    i->ignoreContentAdaptWithSize(false);
    i->setSize(CCSize(w, h));
    i->setName(name);
    return i;
}

/** The items' names in list order. */
std::string names(ListView* list)
{
    std::string out;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(list->getItems(), obj)
    {
        out += std::string(out.empty() ? "" : " ") + static_cast<Widget*>(obj)->getName();
    }
    return out;
}

class ListViewTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the group is added to its scene.
        WidgetFixture::SetUp();
        group = TouchGroup::create();
        scene->addChild(group);
    }
    /** A running vertical 200 x 100 list at (100, 100). */
    ListView* list()
    {
        ListView* l = ListView::create();
        l->setSize(CCSize(200, 100));
        l->setPosition(CCPoint(100, 100));
        group->addWidget(l);
        return l;
    }
    TouchGroup* group = nullptr;
};

TEST_F(ListViewTest, ItemsStackWithTheirGapsAfterOneFrame)
{
    ListView* l = list();
    l->setItemsMargin(10);
    for (const char* n : {"a", "b", "c"})
        l->pushBackCustomItem(item(n));
    frame();
    // Three items of 40 and two gaps of 10 make 140. That is taller than the view, so the
    // container's top sits at the view's top, 100, and the rest hangs below.
    EXPECT_EQ(str(l->getInnerContainerSize()), "(200, 140)");
    EXPECT_EQ(l->getInnerContainer()->getTopInParent(), 100.0f);
    // Bottom and top of each item, measured from the container's bottom: the first ends at 140,
    // and each next one lies 40 + 10 lower.
    const char* spans[] = {"(100, 140)", "(50, 90)", "(0, 40)"};
    for (unsigned int i = 0; i < 3; ++i)
    {
        Widget* w = l->getItem(i);
        EXPECT_EQ(str(w->getBottomInParent(), w->getTopInParent()), spans[i]) << i;
        const Margin& m = w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR)->getMargin();
        // The gap is the top margin of the items after the first, so it adds no space above the
        // list.
        EXPECT_EQ(m.top, i == 0 ? 0.0f : 10.0f);
    }
    EXPECT_EQ(l->getDescription(), "ListView");
}

TEST_F(ListViewTest, GravityInsertAndRemove)
{
    // Items 50 wide in a 200-wide list; each row changes the list, then one frame is drawn.
    struct Case
    {
        const char* name;
        std::function<void(ListView*)> change;
        const char* items;
        const char* firstX;  // the first item's left edge
        float innerHeight;
    };
    // A left edge of 75 is (200 - 50) / 2 and 150 is 200 - 50. The inner height is 40 per item,
    // but at least the view's 100: two items need 80 and still give 100. An index equal to the
    // item count appends, while a larger one is refused.
    const Case cases[] = {
        {"centred by default", [](ListView*) {}, "a b c", "75", 120},
        {"left", [](ListView* l) { l->setGravity(LISTVIEW_GRAVITY_LEFT); }, "a b c", "0", 120},
        {"right", [](ListView* l) { l->setGravity(LISTVIEW_GRAVITY_RIGHT); }, "a b c", "150", 120},
        {"a horizontal gravity on a vertical list", [](ListView* l) { l->setGravity(LISTVIEW_GRAVITY_BOTTOM); }, "a b c",
         "75", 120},
        {"insert first", [](ListView* l) { l->insertCustomItem(item("x", 50), 0); }, "x a b c", "75", 160},
        {"insert at the end", [](ListView* l) { l->insertCustomItem(item("x", 50), 3); }, "a b c x", "75", 160},
        {"insert past the end", [](ListView* l) { l->insertCustomItem(item("x", 50), 4); }, "a b c", "75", 120},
        {"insert a null item", [](ListView* l) { l->pushBackCustomItem(nullptr); }, "a b c", "75", 120},
        {"insert an item with a parent", [](ListView* l) { l->pushBackCustomItem(l->getItem(1)); }, "a b c", "75", 120},
        {"default item without a model", [](ListView* l) { l->pushBackDefaultItem(); }, "a b c", "75", 120},
        {"default item", [](ListView* l) {
             // With the model set, index 1 inserts a copy of it, while index 9 is past the end and
             // adds nothing.
             l->setItemModel(item("m", 50));
             l->insertDefaultItem(1);
             l->insertDefaultItem(9);
         }, "a m b c", "75", 160},
        {"remove", [](ListView* l) { l->removeItem(1); }, "a c", "75", 100},
        {"remove out of range", [](ListView* l) {
             l->removeItem(5);
             l->removeItem(-1);
         }, "a b c", "75", 120},
        {"remove last", [](ListView* l) { l->removeLastItem(); }, "a b", "75", 100},
        {"remove as a child", [](ListView* l) { l->removeChild(l->getItem(0)); }, "b c", "75", 100},
        {"remove all children", [](ListView* l) { l->removeAllChildren(); }, "", "", 100},
        {"remove all items keeps the size", [](ListView* l) { l->removeAllItems(); }, "", "", 120},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ListView* l = list();
        for (const char* n : {"a", "b", "c"})
            l->pushBackCustomItem(item(n, 50, 40));
        // This frame lays out the three items before the change, giving the inner height of 120
        // that the last row expects to find unchanged.
        frame();
        c.change(l);
        frame();
        EXPECT_EQ(names(l), c.items);
        // An empty list has no first item, which the table writes as an empty string.
        const std::string firstX = l->getItem(0) ? std::to_string(static_cast<int>(l->getItem(0)->getLeftInParent())) : "";
        EXPECT_EQ(firstX, c.firstX);
        EXPECT_EQ(l->getInnerContainerSize().height, c.innerHeight);
        // The item list and the child nodes are separate records, so a change that reached only
        // one of them shows up here.
        EXPECT_EQ(l->getChildrenCount(), l->getItems()->count());
        // Takes this case's list out of the group, so that the next one does not lie over it.
        group->removeWidget(l);
    }
}

TEST_F(ListViewTest, HorizontalListLinesItemsUpFromTheLeft)
{
    ListView* l = list();
    l->setDirection(SCROLLVIEW_DIR_BOTH);  // ignored
    EXPECT_EQ(l->getDirection(), SCROLLVIEW_DIR_VERTICAL);
    l->setDirection(SCROLLVIEW_DIR_HORIZONTAL);
    l->setItemsMargin(5);
    l->setGravity(LISTVIEW_GRAVITY_BOTTOM);
    for (const char* n : {"a", "b", "c", "d"})
        l->pushBackCustomItem(item(n, 60, 20));
    frame();
    EXPECT_EQ(l->getLayoutType(), LAYOUT_LINEAR_HORIZONTAL);
    EXPECT_EQ(str(l->getInnerContainerSize()), "(255, 100)");
    EXPECT_EQ(str(l->getItem(3)->getLeftInParent(), l->getItem(3)->getBottomInParent()), "(195, 0)");
}

TEST_F(ListViewTest, SelectionReportsTheItemOfTheTouchedWidget)
{
    ListView* l = list();
    SelectionEvents events;
    l->addEventListenerListView(&events, listvieweventselector(SelectionEvents::on));
    for (const char* n : {"a", "b", "c"})
        l->pushBackCustomItem(item(n, 200, 30));
    // A button on the middle of item 2, which spans 10-40 of the inner container (at y 0).
    ProbeWidget* button = ProbeWidget::create("button", &log, 0, 0, 40, 20);
    l->getItem(2)->addChild(button);
    frame();
    // Item 2 spans 110 to 140 in the scene, so its middle is at (200, 125), on the button. The
    // touch lands on a child of the item, and the list must trace it back to index 2.
    CCTouch* t = finger(200, 125);
    sendTouches(TouchBegan, {t});
    sendTouches(TouchEnded, {t});
    EXPECT_EQ(events.log, (std::vector<std::string>{"start 2", "end 2"}));
    EXPECT_EQ(l->getCurSelectedIndex(), 2);

    // The list's own background reports nothing.
    events.log.clear();
    // A y of 190 lies within the span of item 0, 170 to 200, but away from the button, so being
    // over an item is not enough to select it.
    CCTouch* u = finger(200, 190);
    sendTouches(TouchBegan, {u});
    sendTouches(TouchEnded, {u});
    EXPECT_TRUE(events.log.empty());
}

// The view itself or a widget above it is refused as an item, a child or the item model before
// anything lists it: listed, the view would own itself and never be freed.
TEST_F(ListViewTest, ItselfOrAnAncestorIsRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(ListView*, Widget*)> add;  // the view, its parent
    };
    const Case cases[] = {
        {"pushBackCustomItem itself", [](ListView* v, Widget*) { v->pushBackCustomItem(v); }},
        {"insertCustomItem itself", [](ListView* v, Widget*) { v->insertCustomItem(v, 0); }},
        {"addChild itself", [](ListView* v, Widget*) { v->addChild(v); }},
        {"setItemModel itself", [](ListView* v, Widget*) { v->setItemModel(v); }},
        {"pushBackCustomItem parent", [](ListView* v, Widget* parent) { v->pushBackCustomItem(parent); }},
        {"insertCustomItem parent", [](ListView* v, Widget* parent) { v->insertCustomItem(parent, 1); }},
        {"addChild parent", [](ListView* v, Widget* parent) { v->addChild(parent); }},
        {"setItemModel parent", [](ListView* v, Widget* parent) { v->setItemModel(parent); }},
    };
    for (const Case& c : cases)
    {
        Layout* parent = Layout::create();  // the root: nothing else refuses it
        ListView* view = ListView::create();
        parent->addChild(view);
        view->pushBackCustomItem(Widget::create());
        // The counts are taken once the view has a parent and one item. No frame runs before they
        // are compared, so a difference can only come from the refused call.
        const unsigned int viewRefs = view->retainCount();
        const unsigned int parentRefs = parent->retainCount();
        c.add(view, parent);
        // This call tells the setItemModel rows apart: had the model been accepted, a second item
        // would appear. In the other rows no model was set, so it adds nothing either.
        view->pushBackDefaultItem();  // clones no model
        EXPECT_EQ(view->getItems()->count(), 1u) << c.name;
        EXPECT_EQ(view->getChildrenCount(), 1u) << c.name;
        EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 1u) << c.name;
        // An unchanged count shows that no list or model kept a reference, which the item counts
        // alone could not prove.
        EXPECT_EQ(view->retainCount(), viewRefs) << c.name;
        EXPECT_EQ(parent->retainCount(), parentRefs) << c.name;
    }
}

TEST_F(ListViewTest, CloneHasClonedItemsAndTheSameModel)
{
    ListView* l = list();
    Widget* model = item("m");
    l->setItemModel(model);
    l->setItemsMargin(7);
    l->pushBackDefaultItem();
    l->pushBackCustomItem(item("x"));
    ListView* copy = static_cast<ListView*>(l->clone());
    EXPECT_EQ(names(copy), "m x");
    // The items are copies, not the same widgets shared by two lists.
    EXPECT_NE(copy->getItem(1), l->getItem(1));
    // The copy was given no model of its own, so a new "m" at its end shows that the model came
    // along with the clone.
    copy->pushBackDefaultItem();
    EXPECT_EQ(names(copy), "m x m");
    EXPECT_EQ(copy->getDirection(), SCROLLVIEW_DIR_VERTICAL);
}

}  // namespace
