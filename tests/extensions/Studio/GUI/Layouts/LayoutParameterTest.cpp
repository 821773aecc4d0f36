/*
 * Checks what clone() and copyProperties() carry between layout parameters. The first test clones
 * a linear, a relative and a plain parameter and looks for the same kind and values in the copy.
 * The second copies across kinds, where the margin is all that may move. The parameters live
 * without a scene or a running loop, so the fixture itself empties the autorelease pool after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"
#include "extensions/Studio/GUI/Layouts/UIRelativeLayoutParameter.h"

using namespace lantern;
using namespace lantern::ui;

namespace {

/** Lets a test set the placed flag that only a relative layout pass sets. */
class PlacedParameter : public RelativeLayoutParameter
{
public:
    void place() { _placed = true; }
    bool placed() const { return _placed; }
};

// Joins the sides as left, top, right, bottom, so that margins compare as text and a failure
// prints their values.
std::string text(const Margin& m)
{
    return std::to_string(m.left) + "," + std::to_string(m.top) + "," + std::to_string(m.right) + "," +
           std::to_string(m.bottom);
}

class LayoutParameterTest : public ::testing::Test
{
protected:
    // No main loop drains the pool here, so popping it is what lets go of the parameters a test
    // made. Pointers to them must not be used past this point.
    void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(LayoutParameterTest, CloneKeepsTheKindAndValuesButNotThePlacedFlag)
{
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    linear->setMargin(Margin(1, 2, 3, 4));
    linear->setGravity(LINEAR_GRAVITY_CENTER_HORIZONTAL);
    LinearLayoutParameter* linearCopy = dynamic_cast<LinearLayoutParameter*>(linear->clone());
    ASSERT_NE(nullptr, linearCopy);
    EXPECT_EQ(LAYOUT_PARAMETER_LINEAR, linearCopy->getLayoutType());
    EXPECT_EQ(LINEAR_GRAVITY_CENTER_HORIZONTAL, linearCopy->getGravity());
    EXPECT_EQ(text(Margin(1, 2, 3, 4)), text(linearCopy->getMargin()));

    PlacedParameter* relative = new PlacedParameter();
    relative->autorelease();
    relative->setMargin(Margin(5, 6, 7, 8));
    relative->setAlign(RELATIVE_LOCATION_BELOW_RIGHTALIGN);
    relative->setRelativeName("me");
    relative->setRelativeToWidgetName("sibling");
    relative->place();
    RelativeLayoutParameter* relativeCopy = dynamic_cast<RelativeLayoutParameter*>(relative->clone());
    ASSERT_NE(nullptr, relativeCopy);
    EXPECT_EQ(LAYOUT_PARAMETER_RELATIVE, relativeCopy->getLayoutType());
    EXPECT_EQ(RELATIVE_LOCATION_BELOW_RIGHTALIGN, relativeCopy->getAlign());
    EXPECT_STREQ("me", relativeCopy->getRelativeName());
    EXPECT_STREQ("sibling", relativeCopy->getRelativeToWidgetName());
    EXPECT_EQ(text(Margin(5, 6, 7, 8)), text(relativeCopy->getMargin()));
    // The clone is held as a RelativeLayoutParameter, which offers no placed(), so the flag is
    // checked on a second target. relative has been placed by now; if copyProperties took the flag
    // along, probe would report true.
    PlacedParameter probe;
    probe.copyProperties(relative);
    EXPECT_FALSE(probe.placed());

    LayoutParameter* plain = LayoutParameter::create();
    plain->setMargin(Margin(9, 9, 9, 9));
    LayoutParameter* plainCopy = plain->clone();
    EXPECT_EQ(LAYOUT_PARAMETER_NONE, plainCopy->getLayoutType());
    // A plain parameter must not turn into a linear one on the way, which the type value alone
    // would not prove.
    EXPECT_EQ(nullptr, dynamic_cast<LinearLayoutParameter*>(plainCopy));
    EXPECT_EQ(text(Margin(9, 9, 9, 9)), text(plainCopy->getMargin()));
}

TEST_F(LayoutParameterTest, CopyingFromAnotherKindTakesOnlyTheMargin)
{
    LayoutParameter* plain = LayoutParameter::create();
    plain->setMargin(Margin(1, 1, 1, 1));
    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    relative->setMargin(Margin(2, 2, 2, 2));
    relative->setAlign(RELATIVE_CENTER_IN_PARENT);
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    linear->setMargin(Margin(3, 3, 3, 3));

    struct Case
    {
        LayoutParameter* model;
        std::string margin;
    };
    // Each model gets a fresh target, so a margin left by the first copy can't hide a failure of
    // the second. LINEAR_GRAVITY_TOP is set beforehand to show that a copy from another kind
    // leaves it alone.
    for (const Case& c : {Case{plain, text(Margin(1, 1, 1, 1))}, Case{relative, text(Margin(2, 2, 2, 2))}})
    {
        LinearLayoutParameter* target = LinearLayoutParameter::create();
        target->setGravity(LINEAR_GRAVITY_TOP);
        target->copyProperties(c.model);
        EXPECT_EQ(c.margin, text(target->getMargin()));
        EXPECT_EQ(LINEAR_GRAVITY_TOP, target->getGravity());
    }
    // The same in the other direction: a linear model changes the margin to 3 on each side, while
    // the align and the relative name stay as set.
    RelativeLayoutParameter* target = RelativeLayoutParameter::create();
    target->setAlign(RELATIVE_ALIGN_PARENT_TOP_LEFT);
    target->setRelativeName("keep");
    target->copyProperties(linear);
    EXPECT_EQ(text(Margin(3, 3, 3, 3)), text(target->getMargin()));
    EXPECT_EQ(RELATIVE_ALIGN_PARENT_TOP_LEFT, target->getAlign());
    EXPECT_STREQ("keep", target->getRelativeName());
}

}  // namespace
