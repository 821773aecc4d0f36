/*
 * Checks which action a key frame hands back for its easing type, easing parameters and kind, and
 * where that action leaves a node. The tests set up a frame, call getAction and then either
 * compare the dynamic type of the result or run it on the fixture's node. No scheduler takes part:
 * an action is started and set straight to a fraction of its length, so expected values can be
 * worked out by hand. Cases of a test share the node, so a result that depends on the starting
 * state needs that state set first.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "actions/CCEaseBackIn.h"
#include "actions/CCEaseBackInOut.h"
#include "actions/CCEaseBackOut.h"
#include "actions/CCEaseBounceIn.h"
#include "actions/CCEaseBounceInOut.h"
#include "actions/CCEaseBounceOut.h"
#include "actions/CCEaseElasticIn.h"
#include "actions/CCEaseElasticInOut.h"
#include "actions/CCEaseElasticOut.h"
#include "actions/CCEaseExponentialIn.h"
#include "actions/CCEaseExponentialInOut.h"
#include "actions/CCEaseExponentialOut.h"
#include "actions/CCEaseSineIn.h"
#include "actions/CCEaseSineInOut.h"
#include "actions/CCEaseSineOut.h"
#include "actions/CCMoveTo.h"
#include "actions/CCRotateBy.h"
#include "actions/CCRotateTo.h"
#include "base_nodes/CCNode.h"
#include "extensions/Studio/Action/ActionFadeFrame.h"
#include "extensions/Studio/Action/ActionMoveFrame.h"
#include "extensions/Studio/Action/ActionRotationFrame.h"
#include "extensions/Studio/Action/CCEaseBezierAction.h"
#include "extensions/Studio/Action/CCEaseCircleActionIn.h"
#include "extensions/Studio/Action/CCEaseCircleActionInOut.h"
#include "extensions/Studio/Action/CCEaseCircleActionOut.h"
#include "extensions/Studio/Action/CCEaseCubicActionIn.h"
#include "extensions/Studio/Action/CCEaseCubicActionInOut.h"
#include "extensions/Studio/Action/CCEaseCubicActionOut.h"
#include "extensions/Studio/Action/CCEaseQuadraticActionIn.h"
#include "extensions/Studio/Action/CCEaseQuadraticActionInOut.h"
#include "extensions/Studio/Action/CCEaseQuadraticActionOut.h"
#include "extensions/Studio/Action/CCEaseQuarticActionIn.h"
#include "extensions/Studio/Action/CCEaseQuarticActionInOut.h"
#include "extensions/Studio/Action/CCEaseQuinticActionIn.h"
#include "extensions/Studio/Action/CCEaseQuinticActionInOut.h"
#include "extensions/Studio/Action/CCEaseQuinticActionOut.h"
#include "support/DirectorFixture.h"
#include "support/TestHelpers.h"

namespace lantern {
namespace test {
namespace {

using namespace lantern::extension;

class ActionFrameTest : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        node = CCNode::create();
        // create hands over no ownership, so this retain keeps the node valid until TearDown gives
        // it back.
        node->retain();
    }
    void TearDown() override
    {
        node->release();
        DirectorFixture::TearDown();
    }

    /** Starts the action on the node and sets it at the fraction. */
    void apply(CCActionInterval* action, float t)
    {
        // Starting comes first because the action takes its starting state from the node here;
        // update then takes a fraction of the whole length, not seconds, so 0.5 is half way
        // whatever the duration.
        action->startWithTarget(node);
        action->update(t);
    }

    CCNode* node = nullptr;
};

TEST_F(ActionFrameTest, TheEasingTypeChoosesTheWrapper)
{
    // Type -1 needs at least four parameters to give the Bezier wrapper; with three or none the
    // plain move comes back unwrapped. Type 0 and numbers outside the known easings (31, -2,
    // 10000) also give the plain move.
    const struct
    {
        int type;
        std::vector<float> parameters;
        std::type_index wrapper;
    } cases[] = {
        {-1, {0, 0, 1, 1}, typeid(CCEaseBezierAction)},
        {-1, {0, 0, 1}, typeid(CCMoveTo)},
        {-1, {}, typeid(CCMoveTo)},
        {0, {}, typeid(CCMoveTo)},
        {1, {}, typeid(CCEaseSineIn)},
        {2, {}, typeid(CCEaseSineOut)},
        {3, {}, typeid(CCEaseSineInOut)},
        {4, {}, typeid(CCEaseQuadraticActionIn)},
        {5, {}, typeid(CCEaseQuadraticActionOut)},
        {6, {}, typeid(CCEaseQuadraticActionInOut)},
        {7, {}, typeid(CCEaseCubicActionIn)},
        {8, {}, typeid(CCEaseCubicActionOut)},
        {9, {}, typeid(CCEaseCubicActionInOut)},
        {10, {}, typeid(CCEaseQuarticActionIn)},
        {11, {}, typeid(CCEaseQuadraticActionOut)},
        {12, {}, typeid(CCEaseQuarticActionInOut)},
        {13, {}, typeid(CCEaseQuinticActionIn)},
        {14, {}, typeid(CCEaseQuinticActionOut)},
        {15, {}, typeid(CCEaseQuinticActionInOut)},
        {16, {}, typeid(CCEaseExponentialIn)},
        {17, {}, typeid(CCEaseExponentialOut)},
        {18, {}, typeid(CCEaseExponentialInOut)},
        {19, {}, typeid(CCEaseCircleActionIn)},
        {20, {}, typeid(CCEaseCircleActionOut)},
        {21, {}, typeid(CCEaseCircleActionInOut)},
        {22, {}, typeid(CCEaseElasticIn)},
        {23, {}, typeid(CCEaseElasticOut)},
        {24, {}, typeid(CCEaseElasticInOut)},
        {25, {}, typeid(CCEaseBackIn)},
        {26, {}, typeid(CCEaseBackOut)},
        {27, {}, typeid(CCEaseBackInOut)},
        {28, {}, typeid(CCEaseBounceIn)},
        {29, {}, typeid(CCEaseBounceOut)},
        {30, {}, typeid(CCEaseBounceInOut)},
        {31, {}, typeid(CCMoveTo)},
        {-2, {}, typeid(CCMoveTo)},
        {10000, {}, typeid(CCMoveTo)},
    };
    for (const auto& c : cases)
    {
        ActionMoveFrame* frame = new ActionMoveFrame();
        frame->autorelease();
        frame->setEasingType(c.type);
        frame->setEasingParameter(c.parameters);
        frame->setPosition(CCPoint(100, 0));
        CCActionInterval* action = frame->getAction(1.0f);
        // This has to stop the test on null, since the typeid below dereferences the pointer to
        // get the dynamic type.
        ASSERT_NE(action, nullptr) << c.type;
        EXPECT_EQ(std::type_index(typeid(*action)), c.wrapper) << c.type << " with " << c.parameters.size();
        EXPECT_FLOAT_EQ(action->getDuration(), 1.0f) << c.type;
    }
}

TEST_F(ActionFrameTest, BezierEasingTakesItsFourParametersInOrder)
{
    // At t = 0.5 a cubic Bezier weighs its four values 1/8, 3/8, 3/8 and 1/8, and x is 100 times
    // the sum. For {0, 1, 1, 1} that is 3/8 + 3/8 + 1/8 = 0.875, so 87.5; for {1, 0, 0, 0} it is
    // 1/8, so 12.5. A fifth parameter is ignored.
    const struct
    {
        std::vector<float> parameters;
        float x;
    } cases[] = {
        {{0, 0, 1, 1}, 50},
        {{0, 1, 1, 1}, 87.5f},
        {{1, 0, 0, 0}, 12.5f},
        {{0, 0, 1, 1, 9}, 50},
    };
    for (const auto& c : cases)
    {
        ActionMoveFrame* frame = new ActionMoveFrame();
        frame->autorelease();
        frame->setEasingType(-1);
        frame->setEasingParameter(c.parameters);
        frame->setPosition(CCPoint(100, 0));
        // The move starts from where the node stands, so without this reset a case would start at
        // the previous case's x.
        node->setPosition(CCPointZero);
        apply(frame->getAction(1.0f), 0.5f);
        EXPECT_NEAR(node->getPositionX(), c.x, 1e-4) << c.parameters[1];
    }
}

TEST_F(ActionFrameTest, KindsMakeTheirActions)
{
    ActionFadeFrame* fade = new ActionFadeFrame();
    fade->autorelease();
    // The low byte is what remains: 300 - 256 = 44.
    fade->setOpacity(300);
    node->setOpacity(255);
    apply(fade->getAction(1.0f), 1.0f);
    EXPECT_EQ(node->getOpacity(), 44) << "300 cut to a byte";

    ActionRotationFrame* from = new ActionRotationFrame();
    from->autorelease();
    from->setRotation(30);
    ActionRotationFrame* to = new ActionRotationFrame();
    to->autorelease();
    to->setRotation(90);
    // With a source frame the action is relative, by the difference of the two rotations: 90 - 30
    // = 60.
    CCActionInterval* by = to->getAction(2.0f, from);
    EXPECT_EQ(std::type_index(typeid(*by)), std::type_index(typeid(CCRotateBy)));
    // Starting at 100, away from the source frame's 30, tells a relative turn (160) from one that
    // ends at the frame's own 90.
    node->setRotation(100);
    apply(by, 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 160) << "a turn by 60 from wherever the node is";
    // Without a source frame the turn goes to the frame's own rotation, so the 160 left by the
    // turn before does not count.
    CCActionInterval* absolute = to->getAction(2.0f, nullptr);
    EXPECT_EQ(std::type_index(typeid(*absolute)), std::type_index(typeid(CCRotateTo)));
    apply(absolute, 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
}

TEST_F(ActionFrameTest, TheBaseFrameMakesNoAction)
{
    ActionFrame* frame = new ActionFrame();
    frame->autorelease();
    StdoutCapture cap;
    EXPECT_EQ(frame->getAction(1.0f), nullptr);
    EXPECT_EQ(frame->getAction(1.0f, frame), nullptr);
    // Easing a null action gives null and prints nothing, so the two lines below come from the two
    // getAction forms alone.
    EXPECT_EQ(frame->getEasingAction(nullptr), nullptr);
    EXPECT_EQ(cap.lines(), (std::vector<std::string>{"Lantern: Need a definition of <getAction> for ActionFrame",
                                                     "Lantern: Need a definition of <getAction> for ActionFrame"}));
}

}  // namespace
}  // namespace test
}  // namespace lantern
