/*
 * Checks where a 200 x 100 layout puts its children, using the text of their positions after a
 * frame. Most tests build children with box(), give them a parameter from linear() or relative(),
 * and call frame(), which is when a marked layout does its placing. Linear flow, the 22 relative
 * alignments, unresolvable names and switches of the layout type are covered in turn. Positions
 * count from the bottom left, so a flow from the top starts near y 100 and goes down.
 */
#include <string>
#include <vector>

#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"
#include "extensions/Studio/GUI/Layouts/UIRelativeLayoutParameter.h"
#include "support/TestHelpers.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace lantern::ui;

namespace {

// Makes a widget of a fixed size. The content adaption is turned off first, so that the size set
// here counts rather than that of the empty content. The anchor matters to the expected values: a
// 20 x 10 box at the top left has its middle at (10, 95), but with a zero anchor it would be at
// (0, 90).
Widget* box(float w, float h, const CCPoint& anchor = CCPoint(0.5f, 0.5f))
{
    Widget* b = Widget::create();
    b->ignoreContentAdaptWithSize(false);
    b->setSize(CCSize(w, h));
    b->setAnchorPoint(anchor);
    return b;
}

LinearLayoutParameter* linear(LinearGravity gravity, const Margin& margin)
{
    LinearLayoutParameter* p = LinearLayoutParameter::create();
    p->setGravity(gravity);
    p->setMargin(margin);
    return p;
}

// Takes the align as an int so that a test can loop over the values. The name in to is the sibling
// to be placed against; own is the name by which siblings refer to this widget.
RelativeLayoutParameter* relative(int align, const char* to, const char* own, const Margin& margin = Margin())
{
    RelativeLayoutParameter* p = RelativeLayoutParameter::create();
    p->setAlign(static_cast<RelativeAlign>(align));
    p->setRelativeToWidgetName(to);
    p->setRelativeName(own);
    p->setMargin(margin);
    return p;
}

class LayoutPlacingTest : public WidgetFixture
{
protected:
    /** A running 200 x 100 layout of the type. */
    Layout* layout(LayoutType type)
    {
        Layout* l = Layout::create();
        l->setSize(CCSize(200, 100));
        l->setLayoutType(type);
        scene->addChild(l);
        return l;
    }
};

TEST_F(LayoutPlacingTest, LinearGravitiesAndMargins)
{
    // Two 20 x 10 children anchored at their middles; the first carries the gravity and the
    // margin (left, top, right, bottom), the second shows where the flow goes on.
    struct Case
    {
        LayoutType type;
        LinearGravity gravity;
        Margin margin;
        const char* first;
        const char* second;
    };
    // With margin (5, 3, 0, 7) in a vertical layout the first child lands at x 5 + 10 = 15 and y
    // 100 - 3 - 5 = 92. Its lower edge is 87, the bottom margin takes the flow to 80, and the
    // second child's middle is at 75. In a horizontal layout the right margin does this: 5 + 20 +
    // 7 = 32, so the second is at x 42. A gravity along the flow, such as bottom in a vertical
    // layout, changes nothing.
    const Case cases[] = {
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_NONE, Margin(), "(10, 95)", "(10, 85)"},
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_CENTER_HORIZONTAL, Margin(), "(100, 95)", "(10, 85)"},
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_RIGHT, Margin(), "(190, 95)", "(10, 85)"},
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_BOTTOM, Margin(), "(10, 95)", "(10, 85)"},
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_NONE, Margin(5, 3, 0, 7), "(15, 92)", "(10, 75)"},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_NONE, Margin(), "(10, 95)", "(30, 95)"},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_BOTTOM, Margin(), "(10, 5)", "(30, 95)"},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_CENTER_VERTICAL, Margin(), "(10, 50)", "(30, 95)"},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_RIGHT, Margin(), "(10, 95)", "(30, 95)"},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_NONE, Margin(5, 3, 7, 0), "(15, 92)", "(42, 95)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " gravity " + std::to_string(c.gravity));
        Layout* l = layout(c.type);
        Widget* a = box(20, 10);
        a->setLayoutParameter(linear(c.gravity, c.margin));
        l->addChild(a);
        Widget* b = box(20, 10);  // gets a default linear parameter
        l->addChild(b);
        frame();
        EXPECT_EQ(str(a->getPosition()), c.first);
        EXPECT_EQ(str(b->getPosition()), c.second);
        // Takes the finished layout off the scene so that later cases run with their own layout
        // alone.
        scene->removeChild(l, true);
    }
}

TEST_F(LayoutPlacingTest, LinearPlacingWaitsForAMarkAndSkipsChildrenWithoutParameters)
{
    // Starts as absolute, where a frame leaves the child at the position it was given.
    Layout* l = layout(LAYOUT_ABSOLUTE);
    Widget* a = box(20, 10);
    a->setPosition(CCPoint(50, 50));
    l->addChild(a);
    frame();
    EXPECT_EQ(str(a->getPosition()), "(50, 50)");

    // Switching the type supplies the parameters; a child added later gets one too.
    l->setLayoutType(LAYOUT_LINEAR_VERTICAL);
    Widget* b = box(20, 10);
    l->addChild(b);
    frame();
    EXPECT_EQ(str(a->getPosition()), "(10, 95)");
    EXPECT_EQ(str(b->getPosition()), "(10, 85)");

    // A margin change shows only once the layout is marked again.
    static_cast<LinearLayoutParameter*>(a->getLayoutParameter(LAYOUT_PARAMETER_LINEAR))->setMargin(Margin(0, 10, 0, 0));
    // The frame runs without a mark, so a must still be at its old place; after requestDoLayout()
    // the top margin of 10 moves both children down by 10.
    frame();
    EXPECT_EQ(str(a->getPosition()), "(10, 95)");
    l->requestDoLayout();
    frame();
    EXPECT_EQ(str(a->getPosition()), "(10, 85)");
    EXPECT_EQ(str(b->getPosition()), "(10, 75)");
}

TEST_F(LayoutPlacingTest, RelativeAlignments)
{
    // R (40 x 20, anchored at its middle) is centred: its edges are L 80, R 120, B 40, T 60.
    // C (10 x 6, anchored at its middle, margin 1, 2, 3, 4) comes first in child order, so a
    // placement next to R waits for a later pass.
    const char* expected[22] = {"(6, 95)",   "(6, 95)",   "(100, 95)", "(192, 95)", "(6, 50)",   "(100, 50)",
                                "(192, 50)", "(6, 7)",    "(100, 7)",  "(192, 7)",  "(86, 67)",  "(100, 67)",
                                "(112, 67)", "(72, 55)",  "(72, 50)",  "(72, 47)",  "(126, 55)", "(126, 50)",
                                "(126, 47)", "(86, 35)",  "(100, 35)", "(112, 35)"};
    // The index is both the RelativeAlign value and the row of the table, so the enum's order and
    // the table's must agree. Inside the parent, top left gives x 1 + 5 = 6 and y 100 - 2 - 3 =
    // 95. Above R with left edges aligned gives x 80 + 1 + 5 = 86 and y 60 + 4 + 3 = 67. Left of R
    // with top edges aligned gives x 80 - 3 - 5 = 72 and y 60 - 2 - 3 = 55. Centred axes ignore
    // the margin.
    for (int align = 0; align < 22; ++align)
    {
        SCOPED_TRACE("align " + std::to_string(align));
        Layout* l = layout(LAYOUT_RELATIVE);
        Widget* c = box(10, 6);
        c->setLayoutParameter(relative(align, "r", "c", Margin(1, 2, 3, 4)));
        l->addChild(c);
        Widget* r = box(40, 20);
        r->setLayoutParameter(relative(RELATIVE_CENTER_IN_PARENT, "", "r"));
        l->addChild(r);
        frame();
        EXPECT_EQ(str(r->getPosition()), "(100, 50)");
        EXPECT_EQ(str(c->getPosition()), expected[align]);
        scene->removeChild(l, true);
    }
}

TEST_F(LayoutPlacingTest, RelativeMissingNamesAndCycles)
{
    Layout* l = layout(LAYOUT_RELATIVE);
    l->setName("panel");
    Widget* missing = box(10, 6);
    // No sibling is called "nobody". The expected place is then just the left and bottom margin,
    // (1, 4), without the half size of 5 x 3 that a found sibling's case would add.
    missing->setLayoutParameter(relative(RELATIVE_LOCATION_ABOVE_LEFTALIGN, "nobody", "m", Margin(1, 2, 3, 4)));
    l->addChild(missing);
    // a and b name each other, s names itself: none can ever be placed.
    Widget* a = box(10, 6);
    a->setLayoutParameter(relative(RELATIVE_LOCATION_BELOW_CENTER, "b", "a"));
    a->setPosition(CCPoint(1, 1));
    l->addChild(a);
    Widget* b = box(10, 6);
    b->setLayoutParameter(relative(RELATIVE_LOCATION_ABOVE_CENTER, "a", "b"));
    b->setPosition(CCPoint(2, 2));
    l->addChild(b);
    Widget* s = box(10, 6);
    s->setLayoutParameter(relative(RELATIVE_LOCATION_RIGHT_OF_CENTER, "s", "s"));
    s->setPosition(CCPoint(3, 3));
    l->addChild(s);
    // A child added without a parameter gets a relative one: top left.
    Widget* plain = box(10, 6, CCPointZero);
    l->addChild(plain);

    StdoutCapture out;
    frame();
    // A second layout is forced to show that the message about the unplaced children isn't
    // repeated.
    l->requestDoLayout();
    frame();
    const std::vector<std::string> lines = out.lines();
    EXPECT_EQ(str(missing->getPosition()), "(1, 4)");
    EXPECT_EQ(str(plain->getPosition()), "(0, 94)");
    // The three children that can't be placed keep the positions set by hand, which differ so that
    // a mix-up would show.
    EXPECT_EQ(str(a->getPosition()), "(1, 1)");
    EXPECT_EQ(str(b->getPosition()), "(2, 2)");
    EXPECT_EQ(str(s->getPosition()), "(3, 3)");
    // Counts the lines that name the panel and its 3 unplaced children: a, b and s. missing isn't
    // among them, since an unknown name doesn't hold a child back.
    size_t logged = 0;
    for (const std::string& line : lines)
        logged += line.find("Layout \"panel\": 3 children") != std::string::npos;
    EXPECT_EQ(logged, 1u);
}

TEST_F(LayoutPlacingTest, SwitchingTypesKeepsEarlierParameters)
{
    Layout* l = layout(LAYOUT_RELATIVE);
    Widget* a = box(20, 10);
    l->addChild(a);
    RelativeLayoutParameter* kept = static_cast<RelativeLayoutParameter*>(a->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
    ASSERT_NE(kept, nullptr);
    l->setLayoutType(LAYOUT_LINEAR_HORIZONTAL);
    EXPECT_NE(a->getLayoutParameter(LAYOUT_PARAMETER_LINEAR), nullptr);
    l->setLayoutType(LAYOUT_RELATIVE);
    // Compares pointers, not values: coming back to the relative type must find the first
    // parameter, so settings made on it survive a spell in another type.
    EXPECT_EQ(a->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE), kept);
}

}  // namespace
