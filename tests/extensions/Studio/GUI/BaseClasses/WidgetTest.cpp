/*
 * Tests the base widget: its defaults, sizing and placing against a parent, its separate lists of
 * child widgets and attached nodes, drawing order, enabling, cloning and layout parameters.
 * Fractions are resolved when a widget enters a running tree, so the tests set values first and
 * then add the widget under a running parent from the fixture. Geometry is mostly compared as text
 * through str(). Refused calls are checked through the assertions that the engine records and
 * through the state they must leave unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"
#include "extensions/Studio/GUI/Layouts/UIRelativeLayoutParameter.h"
#include "support/TestHelpers.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class WidgetTest : public WidgetFixture
{
};

// Lists the names in array order, which makes child order easy to compare. The cast is unchecked,
// so the array may hold nothing but widgets.
std::vector<std::string> names(CCArray* widgets)
{
    std::vector<std::string> out;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(widgets, obj)
    {
        out.push_back(static_cast<Widget*>(obj)->getName());
    }
    return out;
}

/** Counts its draws. */
class DrawCounter : public CCNode
{
public:
    static DrawCounter* create()
    {
        DrawCounter* n = new DrawCounter();
        n->init();
        n->autorelease();
        return n;
    }
    // Counts visits by the renderer, so a test can tell a drawn subtree from a skipped one.
    void draw() override { ++draws; }
    int draws = 0;
};

// The defaults matter to the tests below: a new widget ignores its custom size, so those that
// check sizes switch this off first.
TEST_F(WidgetTest, NewWidgetIgnoresItsSizeIsCentredAndShowsTheNormalLook)
{
    ProbeWidget* w = ProbeWidget::create("w", nullptr);
    EXPECT_TRUE(w->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(str(CCPoint(0.5f, 0.5f)), str(w->getAnchorPoint()));
    EXPECT_EQ("N", w->looks);
    EXPECT_STREQ("default", Widget::create()->getName());
    EXPECT_EQ(str(CCSizeZero), str(w->getSize()));
    EXPECT_EQ("Widget", Widget::create()->getDescription());
}

// Size and position against the parent once the widget enters the running tree.
TEST_F(WidgetTest, PercentAndAbsoluteSizeAndPositionFollowTheParentOnEntry)
{
    // The first group of fields is applied before entry, the second is what the widget must report
    // afterwards.
    struct Case
    {
        const char* name;
        CCSize parent;
        SizeType sizeType;
        bool ignore;
        CCSize custom;
        CCPoint sizePercent;
        PositionType positionType;
        CCPoint position;
        CCPoint positionPercent;
        // Expected after entry.
        CCSize size;
        CCSize customSize;
        CCPoint expectSizePercent;
        CCPoint expectPosition;
        CCPoint expectPositionPercent;
    };
    // An absolute value is divided by the parent's size, a percent value multiplied by it. In the
    // first case 100 and 50 over 200 give 0.5 and 0.25; in the second, half of 300 by 100 gives
    // 150 by 50. An ignored size still updates the custom size. Without a positive parent extent
    // there is no division: a width of 0 gives a size fraction of 0 for x, while y is still 40 /
    // 100 = 0.4, but the position fraction becomes 0 on both axes.
    const Case cases[] = {
        {"absolute size gives fractions", {200, 200}, SIZE_ABSOLUTE, false, {100, 50}, {0.9f, 0.9f},
         POSITION_ABSOLUTE, {50, 100}, {0, 0}, {100, 50}, {100, 50}, {0.5f, 0.25f}, {50, 100}, {0.25f, 0.5f}},
        {"percent size gives the custom size", {300, 100}, SIZE_PERCENT, false, {1, 1}, {0.5f, 0.5f},
         POSITION_ABSOLUTE, {0, 0}, {0, 0}, {150, 50}, {150, 50}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
        {"ignored size keeps the content size", {300, 100}, SIZE_PERCENT, true, {0, 0}, {0.5f, 0.5f},
         POSITION_ABSOLUTE, {0, 0}, {0, 0}, {0, 0}, {150, 50}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
        {"zero parent width gives a zero fraction", {0, 100}, SIZE_ABSOLUTE, false, {40, 40}, {0.3f, 0.3f},
         POSITION_ABSOLUTE, {10, 10}, {0.7f, 0.7f}, {40, 40}, {40, 40}, {0, 0.4f}, {10, 10}, {0, 0}},
        {"negative parent height resets the position fraction", {100, -5}, SIZE_ABSOLUTE, false, {10, 10},
         {0, 0}, POSITION_ABSOLUTE, {20, 20}, {0.7f, 0.7f}, {10, 10}, {10, 10}, {0.1f, 0}, {20, 20}, {0, 0}},
        {"percent position places the widget", {200, 100}, SIZE_ABSOLUTE, false, {10, 10}, {0, 0},
         POSITION_PERCENT, {1, 1}, {0.25f, 0.5f}, {10, 10}, {10, 10}, {0.05f, 0.1f}, {50, 50}, {0.25f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Widget* w = Widget::create();
        w->ignoreContentAdaptWithSize(c.ignore);
        // The fraction is set even for absolute sizes, so that the check after entry proves it was
        // recomputed and not just left alone.
        w->setSizePercent(c.sizePercent);
        w->setSize(c.custom);
        w->setSizeType(c.sizeType);
        w->setPosition(c.position);
        w->setPositionPercent(c.positionPercent);
        w->setPositionType(c.positionType);
        // Not running: the fractions stay as they were set.
        EXPECT_EQ(str(c.sizePercent), str(w->getSizePercent()));
        EXPECT_EQ(str(c.positionPercent), str(w->getPositionPercent()));

        // Adding to a running parent makes the widget enter at once, and that is when size and
        // position are worked out.
        runningParent(c.parent)->addChild(w);
        EXPECT_EQ(str(c.size), str(w->getSize()));
        EXPECT_EQ(str(c.customSize), str(w->getCustomSize()));
        EXPECT_FLOAT_EQ(c.expectSizePercent.x, w->getSizePercent().x);
        EXPECT_FLOAT_EQ(c.expectSizePercent.y, w->getSizePercent().y);
        EXPECT_EQ(str(c.expectPosition), str(w->getPosition()));
        EXPECT_FLOAT_EQ(c.expectPositionPercent.x, w->getPositionPercent().x);
        EXPECT_FLOAT_EQ(c.expectPositionPercent.y, w->getPositionPercent().y);
    }
}

TEST_F(WidgetTest, ParentResizeFlowsDownThePercentTree)
{
    Widget* root = runningParent(CCSize(400, 200));
    Widget* child = Widget::create();
    // Without this the widget would keep its content size, and the percentage would show only in
    // its custom size.
    child->ignoreContentAdaptWithSize(false);
    child->setSizeType(SIZE_PERCENT);
    child->setSizePercent(CCPoint(0.5f, 0.5f));
    child->setPositionType(POSITION_PERCENT);
    child->setPositionPercent(CCPoint(0.5f, 1));
    Widget* grandchild = Widget::create();
    grandchild->ignoreContentAdaptWithSize(false);
    grandchild->setSizeType(SIZE_PERCENT);
    grandchild->setSizePercent(CCPoint(0.5f, 0.5f));
    // Linked before either is running, so both sizes are worked out when the child enters below.
    child->addChild(grandchild);
    root->addChild(child);
    // Half of 400 by 200 is 200 by 100, and half of that is 100 by 50, so the parent must be sized
    // before its children.
    EXPECT_EQ(str(CCSize(200, 100)), str(child->getSize()));
    EXPECT_EQ(str(CCSize(100, 50)), str(grandchild->getSize()));

    // Only the root is resized. The child becomes 400 by 20 and moves to 800 * 0.5 = 400 and 40 *
    // 1 = 40; the grandchild follows with half of the child's new size.
    root->setSize(CCSize(800, 40));
    EXPECT_EQ(str(CCSize(400, 20)), str(child->getSize()));
    EXPECT_EQ(str(CCPoint(400, 40)), str(child->getPosition()));
    EXPECT_EQ(str(CCSize(200, 10)), str(grandchild->getSize()));

    // Running under a widget: an absolute position updates the fraction at once.
    child->setPosition(CCPoint(200, 10));
    // 200 / 800 and 10 / 40 are both 0.25. The position type is still percent, yet the fraction
    // follows an absolute position.
    EXPECT_EQ(str(CCPoint(0.25f, 0.25f)), str(child->getPositionPercent()));
    // A node parent that is not a widget lends its content size.
    CCNode* plain = CCNode::create();
    plain->setContentSize(CCSize(100, 100));
    scene->addChild(plain);
    Widget* under = Widget::create();
    under->ignoreContentAdaptWithSize(false);
    under->setSizeType(SIZE_PERCENT);
    under->setSizePercent(CCPoint(0.25f, 0.75f));
    plain->addChild(under);
    // 100 * 0.25 = 25 and 100 * 0.75 = 75.
    EXPECT_EQ(str(CCSize(25, 75)), str(under->getSize()));
}

TEST_F(WidgetTest, WithoutAnyParentSizeAndPositionStayAsTheyAre)
{
    Widget* w = Widget::create();
    w->ignoreContentAdaptWithSize(false);
    w->setSize(CCSize(30, 40));
    w->setPosition(CCPoint(5, 6));
    w->setSizeType(SIZE_PERCENT);
    w->setSizePercent(CCPoint(0.5f, 0.5f));
    w->setPositionType(POSITION_PERCENT);
    w->setPositionPercent(CCPoint(0.5f, 0.5f));
    // With no parent there is nothing to take a fraction of, so the update must keep the old
    // values and not fall to zero.
    w->updateSizeAndPosition();
    EXPECT_EQ(str(CCSize(30, 40)), str(w->getSize()));
    EXPECT_EQ(str(CCPoint(5, 6)), str(w->getPosition()));
}

TEST_F(WidgetTest, WidgetChildrenAreKeptApartFromRenderersAndAttachedNodes)
{
    Widget* w = Widget::create();
    Widget* a = Widget::create();
    a->setName("a");
    Widget* deep = Widget::create();
    deep->setName("deep");
    a->addChild(deep);
    w->addChild(a, 0, 7);
    CCNode* renderer = CCNode::create();
    // The qualified call goes past the widget's own addChild, which takes widgets only, and makes
    // a bare renderer child that is in neither list.
    w->CCNode::addChild(renderer, -1, -1);
    CCNode* attached = CCNode::create();
    // Attached nodes have a list and a tag lookup of their own, separate from those of the child
    // widgets.
    w->addNode(attached, 2, 9);

    EXPECT_EQ(std::vector<std::string>{"a"}, names(w->getChildren()));
    EXPECT_EQ(1u, w->getChildrenCount());
    EXPECT_EQ(a, w->getChildByTag(7));
    EXPECT_EQ(attached, w->getNodeByTag(9));
    EXPECT_EQ(a, w->getChildByName("a"));
    // The name search covers direct children only and does not go down to grandchildren.
    EXPECT_EQ(nullptr, w->getChildByName("deep"));

    // Clears the child widgets only; the renderer and the attached node keep their parent.
    w->removeAllChildren();
    EXPECT_EQ(0u, w->getChildrenCount());
    EXPECT_EQ(nullptr, a->getParent());
    EXPECT_EQ(w, renderer->getParent());
    EXPECT_EQ(w, attached->getParent());
    EXPECT_EQ(1u, w->getNodes()->count());

    w->removeNodeByTag(9);
    // Removal has to take the node out of both the node tree and the list of attached nodes.
    EXPECT_EQ(nullptr, attached->getParent());
    EXPECT_EQ(0u, w->getNodes()->count());
}

// A refused call reports its assertion and changes nothing.
TEST_F(WidgetTest, RefusedChildrenNodesAndTagsChangeNothing)
{
    Widget* w = Widget::create();
    Widget* child = Widget::create();
    w->addChild(child, 0, 3);
    CCNode* plain = CCNode::create();

    w->addChild(plain);
    EXPECT_TRUE(asserted("Widget only supports Widgets as children"));
    EXPECT_EQ(nullptr, plain->getParent());

    Widget* other = Widget::create();
    // The reverse of the case above: a widget may not be attached as a plain node.
    w->addNode(other);
    EXPECT_TRUE(asserted("Widget only supports Nodes as renderer"));
    EXPECT_EQ(nullptr, other->getParent());
    EXPECT_EQ(0u, w->getNodes()->count());

    // A widget held by another parent is refused by the node and stays out of the list.
    Widget* elsewhere = Widget::create();
    Widget::create()->addChild(elsewhere);
    w->addChild(elsewhere);
    // Still just the first child: the widget list must not take what the node tree refused.
    EXPECT_EQ(1u, w->getChildrenCount());

    // Drops the earlier assertions, so that the count below covers exactly the four calls with tag
    // -1.
    engine->asserts.clear();
    EXPECT_EQ(nullptr, w->getChildByTag(-1));
    w->removeChildByTag(-1, true);
    EXPECT_EQ(nullptr, w->getNodeByTag(-1));
    w->removeNodeByTag(-1);
    EXPECT_EQ(4u, engine->asserts.size());
    for (const std::string& a : engine->asserts)
        EXPECT_EQ("Invalid tag", a);
    EXPECT_EQ(1u, w->getChildrenCount());

    // A valid tag that matches nothing is only reported as printed text, and the existing child
    // with tag 3 stays.
    StdoutCapture out;
    w->removeChildByTag(42);
    w->removeNodeByTag(43);
    const std::string text = out.finish();
    EXPECT_NE(std::string::npos, text.find("Lantern: removeChildByTag(tag = 42): child not found!"));
    EXPECT_NE(std::string::npos, text.find("Lantern: removeNodeByTag(tag = 43): child not found!"));
    EXPECT_EQ(child, w->getChildByTag(3));
}

// The widget itself or an ancestor is refused by the node tree and must stay out of the widget
// list too: listed, a widget would own itself (or its ancestor) and a resize would walk the loop.
TEST_F(WidgetTest, ItselfOrAnAncestorIsRefusedAsAChild)
{
    Widget* root = Widget::create();
    Widget* mid = Widget::create();
    Widget* w = Widget::create();
    root->addChild(mid);
    mid->addChild(w);
    // Covers the widget itself, its parent and its grandparent, in that order.
    for (Widget* refused : {w, mid, root})
    {
        // An unchanged count shows that no list kept a reference, which would otherwise form an
        // ownership cycle.
        const unsigned int refs = refused->retainCount();
        w->addChild(refused);
        EXPECT_EQ(0u, w->getChildrenCount()) << refused->getName();
        EXPECT_EQ(refs, refused->retainCount());
    }
    // Would not end if a refused widget had been listed, because the resize walks the children.
    root->setSize(CCSize(10, 10));  // refits the tree once
    EXPECT_EQ(mid, w->getParent());
}

// A child whose enter removes it again is neither listed nor a child afterwards; one that
// stays is listed once.
TEST_F(WidgetTest, ChildRemovedByItsOwnEnterIsNotListed)
{
    // Enters normally and then removes itself, all while the parent is still inside addChild.
    class Leaving : public Widget
    {
    public:
        void onEnter() override
        {
            // The base enter must run first, so that the widget is fully entered when it leaves.
            Widget::onEnter();
            removeFromParent();
        }
    };
    Widget* w = Widget::create();
    scene->addChild(w);
    Widget* leaving = ccCreateIfInit<Leaving>([](Leaving* l) { return l->init(); });
    Widget* staying = Widget::create();
    // When this returns the child is already gone, so addChild has to check that it stayed before
    // keeping it listed.
    w->addChild(leaving);
    w->addChild(staying);
    EXPECT_EQ(nullptr, leaving->getParent());
    EXPECT_EQ(1u, w->getChildrenCount());
    EXPECT_EQ(staying, w->getChildren()->objectAtIndex(0));
    // Checks the underlying node list as well, since the two lists have to agree.
    EXPECT_EQ(1u, w->CCNode::getChildrenCount());
}

TEST_F(WidgetTest, WidgetChildrenTakeTheDrawingOrderAtTheNextDraw)
{
    struct Case
    {
        std::vector<int> zOrders;
        std::vector<std::string> drawn;
    };
    // Lower z comes first and equal z keeps the order of adding. For 2, 0, 2, 0 the two zeros c1
    // and c3 come first, then c0 and c2.
    const Case cases[] = {
        {{5, 1}, {"c1", "c0"}},
        {{0, 0, -1}, {"c2", "c0", "c1"}},
        {{2, 0, 2, 0}, {"c1", "c3", "c0", "c2"}},
    };
    for (const Case& c : cases)
    {
        Widget* w = runningParent(CCSize(10, 10));
        std::vector<std::string> added;
        for (size_t i = 0; i < c.zOrders.size(); ++i)
        {
            Widget* child = Widget::create();
            child->setName(("c" + std::to_string(i)).c_str());
            w->addChild(child, c.zOrders[i]);
            added.push_back(child->getName());
        }
        // Adding does not sort: until the next frame the list keeps the order of adding.
        EXPECT_EQ(added, names(w->getChildren()));
        frame();
        EXPECT_EQ(c.drawn, names(w->getChildren()));
    }
}

// Many children with scattered z orders: the widget list takes the node order (z, then arrival).
TEST_F(WidgetTest, ManyWidgetChildrenSortByZThenArrival)
{
    Widget* w = Widget::create();
    const int n = 20000;
    // 7919 leaves 19 when divided by 100, so z runs 0, 19, 38 and so on, and meets all hundred
    // values once in every hundred children. That makes 200 children for each z, which tests
    // arrival order thoroughly.
    for (int i = 0; i < n; ++i)
        w->addChild(Widget::create(), (i * 7919) % 100);
    w->sortAllChildren();
    CCArray* widgets = w->getChildren();
    ASSERT_EQ(widgets->count(), unsigned(n));
    // Gathers the result in one flag and stops at the first wrong pair, so a failure is reported
    // once and not thousands of times.
    bool ordered = true;
    for (int i = 1; i < n && ordered; ++i)
    {
        CCNode* a = static_cast<CCNode*>(widgets->objectAtIndex(i - 1));
        CCNode* b = static_cast<CCNode*>(widgets->objectAtIndex(i));
        ordered = a->getZOrder() < b->getZOrder()
                  || (a->getZOrder() == b->getZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival());
        // Every child here is a widget, so the widget list and the node list must match index by
        // index.
        ordered = ordered && widgets->objectAtIndex(i) == w->CCNode::getChildren()->objectAtIndex(i);
    }
    EXPECT_TRUE(ordered);
}

TEST_F(WidgetTest, DisabledWidgetDrawsNothingOfItsSubtreeAndColourStaysItsOwn)
{
    Widget* parent = runningParent(CCSize(10, 10));
    Widget* child = Widget::create();
    parent->addChild(child);
    DrawCounter* counter = DrawCounter::create();
    // The counter is an attached node, so it is drawn only when the child's subtree is.
    child->addNode(counter);
    frame();
    EXPECT_EQ(1, counter->draws);

    parent->setEnabled(false);
    // The child was never disabled itself; the parent's state is what it reports.
    EXPECT_FALSE(child->isEnabled());
    frame();
    // The count stays at 1, so the frame skipped the subtree.
    EXPECT_EQ(1, counter->draws);

    child->setEnabled(false);
    parent->setEnabled(true);
    // Enabling the parent reaches the child as well and overrides the child's own earlier false.
    EXPECT_TRUE(child->isEnabled());
    frame();
    EXPECT_EQ(2, counter->draws);

    parent->setColor(ccc3(10, 20, 30));
    parent->setOpacity(40);
    EXPECT_EQ(str(ccc3(10, 20, 30)), str(parent->getColor()));
    // Colour and opacity are not passed down, unlike the enabled state: the child stays white and
    // opaque.
    EXPECT_EQ(str(ccWHITE), str(child->getColor()));
    EXPECT_EQ(255, child->getOpacity());
}

TEST_F(WidgetTest, CloneCopiesTheTreeWithItsPropertiesAndLayoutParameters)
{
    Log unused;
    // Almost every property gets a value other than its default, so one that clone() forgets shows
    // up as a difference.
    ProbeWidget* model = ProbeWidget::create("model", &unused, 12, 34, 100, 50);
    model->setTag(5);
    model->setActionTag(77);
    model->setZOrder(3);
    model->setSizeType(SIZE_PERCENT);
    // The model is not running, so the fractions are stored without changing its size of 100 by 50
    // or its position of 12,34.
    model->setSizePercent(CCPoint(0.25f, 0.5f));
    model->setPositionType(POSITION_PERCENT);
    model->setPositionPercent(CCPoint(0.1f, 0.2f));
    model->setAnchorPoint(CCPoint(0.2f, 0.8f));
    model->setScaleX(2);
    model->setScaleY(3);
    model->setRotation(30);
    model->setFlipX(true);
    model->setColor(ccc3(1, 2, 3));
    model->setOpacity(128);
    model->setVisible(false);
    model->setBright(false);
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    linear->setGravity(LINEAR_GRAVITY_BOTTOM);
    linear->setMargin(Margin(1, 2, 3, 4));
    model->setLayoutParameter(linear);
    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    relative->setRelativeName("r");
    // A widget holds one parameter of each kind, so this one stands beside the linear one and both
    // must be copied.
    model->setLayoutParameter(relative);
    model->addChild(ProbeWidget::create("first", &unused));
    model->addChild(ProbeWidget::create("second", &unused));
    // Attached nodes are not part of a clone; the copy is expected to have none.
    model->addNode(CCNode::create());
    listener.listen(model);

    Widget* copy = model->clone();
    // The clone must be of the model's own class, not a plain Widget.
    ASSERT_NE(nullptr, dynamic_cast<ProbeWidget*>(copy));
    EXPECT_STREQ("model", copy->getName());
    EXPECT_EQ(5, copy->getTag());
    EXPECT_EQ(77, copy->getActionTag());
    EXPECT_EQ(3, copy->getZOrder());
    EXPECT_EQ(str(CCSize(100, 50)), str(copy->getSize()));
    EXPECT_EQ(str(CCSize(100, 50)), str(copy->getCustomSize()));
    EXPECT_FALSE(copy->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(SIZE_PERCENT, copy->getSizeType());
    EXPECT_EQ(str(CCPoint(0.25f, 0.5f)), str(copy->getSizePercent()));
    EXPECT_EQ(POSITION_PERCENT, copy->getPositionType());
    EXPECT_EQ(str(CCPoint(0.1f, 0.2f)), str(copy->getPositionPercent()));
    EXPECT_EQ(str(CCPoint(12, 34)), str(copy->getPosition()));
    EXPECT_EQ(str(CCPoint(0.2f, 0.8f)), str(copy->getAnchorPoint()));
    EXPECT_EQ(2, copy->getScaleX());
    EXPECT_EQ(3, copy->getScaleY());
    EXPECT_EQ(30, copy->getRotation());
    EXPECT_TRUE(copy->isFlipX());
    EXPECT_FALSE(copy->isFlipY());
    EXPECT_EQ(str(ccc3(1, 2, 3)), str(copy->getColor()));
    EXPECT_EQ(128, copy->getOpacity());
    EXPECT_FALSE(copy->isVisible());
    EXPECT_FALSE(copy->isBright());
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), names(copy->getChildren()));
    EXPECT_EQ(model->getChildren()->count(), copy->getChildren()->count());
    // Same names but other objects: the children are cloned, not shared between the two trees.
    EXPECT_NE(model->getChildren()->objectAtIndex(0), copy->getChildren()->objectAtIndex(0));
    EXPECT_EQ(0u, copy->getNodes()->count());

    LinearLayoutParameter* copiedLinear =
        dynamic_cast<LinearLayoutParameter*>(copy->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    ASSERT_NE(nullptr, copiedLinear);
    // The parameter objects must be new as well, or changing the copy's margin would change the
    // model's.
    EXPECT_NE(linear, copiedLinear);
    EXPECT_EQ(LINEAR_GRAVITY_BOTTOM, copiedLinear->getGravity());
    EXPECT_EQ(3, copiedLinear->getMargin().right);
    RelativeLayoutParameter* copiedRelative =
        dynamic_cast<RelativeLayoutParameter*>(copy->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
    ASSERT_NE(nullptr, copiedRelative);
    EXPECT_NE(relative, copiedRelative);
    EXPECT_STREQ("r", copiedRelative->getRelativeName());

    // No listener came along: touching the copy reports nothing.
    scene->addChild(copy);
    copy->setEnabled(true);
    CCTouch* t = finger(12, 34);
    EXPECT_TRUE(copy->onTouchBegan(t, nullptr));
    // The listener was attached to the model only, so a complete touch on the copy must leave its
    // entries empty.
    copy->onTouchEnded(t, nullptr);
    EXPECT_TRUE(listener.entries.empty());
}

TEST_F(WidgetTest, LayoutParameterReplacesOneOfTheSameKindAndIgnoresNull)
{
    Widget* w = Widget::create();
    LinearLayoutParameter* first = LinearLayoutParameter::create();
    LinearLayoutParameter* second = LinearLayoutParameter::create();
    w->setLayoutParameter(first);
    // Null is ignored and does not clear the parameter that is set.
    w->setLayoutParameter(nullptr);
    EXPECT_EQ(first, w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    // Both are linear, so the second takes the place of the first, and the relative kind stays
    // unset.
    w->setLayoutParameter(second);
    EXPECT_EQ(second, w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    EXPECT_EQ(nullptr, w->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
}

}  // namespace
