/*
 * Drives single action nodes against the fixture's widget tree: posing them at a time, playing
 * them, and rebinding or releasing them. Most tests parse one JSON entry with nodeFrom, which
 * binds the node to the tree and gives it a unit time, and then watch mover; the test of frame
 * kinds goes through the manager instead, so as to compare JSON with binary. The nodes sit in a
 * retained array, because stepping frames empties the autorelease pool.
 */
#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>

#include "cocoa/CCArray.h"
#include "extensions/Studio/Action/ActionNode.h"
#include "extensions/Studio/Action/ActionPlayerFixture.h"

namespace lantern {
namespace test {
namespace {

using extension::ActionNode;

class ActionNodeTest : public ActionPlayerFixture
{
protected:
    void SetUp() override
    {
        ActionPlayerFixture::SetUp();
        kept = CCArray::create();
        kept->retain();
    }
    void TearDown() override
    {
        kept->release();
        ActionPlayerFixture::TearDown();
    }

    /** A node read from one JSON action node entry, bound under the tree, unit time 0.1. */
    ActionNode* nodeFrom(const std::string& json)
    {
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        // A function that returns a value cannot use ASSERT, so a parse error is recorded and the
        // run goes on.
        EXPECT_FALSE(doc.HasParseError()) << json;
        ActionNode* node = new ActionNode();
        node->autorelease();
        kept->addObject(node);
        node->initWithDictionary(doc, root);
        // The unit time belongs to the action around the node, not to this entry, so it is set by
        // hand; frame 10 then stands at 1 s.
        node->setUnitTime(0.1f);
        return node;
    }

    /** One animation of one node (action tag 5) with the given frame entries. */
    static std::string oneNode(const std::string& frames)
    {
        return R"({"actionlist": [{"name": "a", "unittime": 0.1, "actionnodelist": [{"ActionTag": 5, "actionframelist": [)" + frames + "]}]}]}";
    }

    /** Keeps the nodes made by nodeFrom for the test's length. */
    CCArray* kept = nullptr;
};

// Nothing stands at frame 0, which leaves a stretch before the first key frame at 1 s; x stays at
// 100 while y goes from 0 to 200 by 3 s.
const char* kTwoMoves = R"({"ActionTag": 5, "actionframelist": [
    {"frameid": 10, "positionx": 100, "positiony": 0},
    {"frameid": 30, "positionx": 100, "positiony": 200, "tweenType": 0}]})";

TEST_F(ActionNodeTest, TimelineShowsFramesTheStretchBetweenThemAndTheFirstBeforeIt)
{
    ActionNode* node = nodeFrom(kTwoMoves);
    // 2.5 s is frame 25, which is (25 - 10) / 20 = 0.75 of the way, so y is 150.
    const struct
    {
        float time;
        float y;
        bool result;
    } cases[] = {
        {1.0f, 0, true},      // at frame 10
        {2.0f, 100, true},    // half way from frame 10 to 30
        {2.5f, 150, true},
        {3.0f, 200, true},    // at frame 30
        {0.5f, 0, false},     // before the first frame: the first frame's value
        {-1.0f, 0, false},
        {4.0f, -7, false},    // after the last: left as it was
    };
    for (const auto& c : cases)
    {
        // -7 occurs in no key frame, so it shows whether the call touched the widget. The result
        // is a separate matter: before the first frame the widget is moved, yet false is returned.
        mover->setPosition(CCPoint(-7, -7));
        EXPECT_EQ(node->updateActionToTimeLine(c.time), c.result) << c.time;
        EXPECT_NEAR(mover->getPositionY(), c.y, 1e-3) << c.time;
        EXPECT_NEAR(mover->getPositionX(), c.y == -7 ? -7 : 100, 1e-3) << c.time;
    }
    EXPECT_EQ(mover->numberOfRunningActions(), 0u);
}

TEST_F(ActionNodeTest, AFrameKindNeedsItsKeyAndMissingPartnersRead)
{
    // Start: (10, 10), scale 1, opacity 255, white. JSON makes a kind at its first key with
    // absent partners 0; binary makes it at the member that closes the group, its colour
    // starting white.
    const struct
    {
        Form form;
        const char* entry;
        // Byte values keep their low eight bits: 300 gives 44, -1 gives 255 and 256 gives 0. In
        // binary, scaley, positiony and colorr close their groups, so positionx alone moves
        // nothing, and green and blue that come after colorr are too late and stay 255.
        Shown want;
    } cases[] = {
        {Form::Json, R"({"frameid": 0, "scalex": 2})", {10, 10, 2, 0, 0, 255, 255, 255, 255}},
        {Form::Json, R"({"frameid": 0, "positionx": 5})", {5, 0, 1, 1, 0, 255, 255, 255, 255}},
        {Form::Json, R"({"frameid": 0, "colorr": 9})", {10, 10, 1, 1, 0, 255, 9, 0, 0}},
        {Form::Json, R"({"frameid": 0, "colorr": 300, "colorg": -1, "colorb": 256})", {10, 10, 1, 1, 0, 255, 44, 255, 0}},
        {Form::Json, R"({"frameid": 0, "positionx": 5, "opacity": 100})", {5, 0, 1, 1, 0, 100, 255, 255, 255}},
        {Form::Json, R"({"frameid": 0, "opacity": 300})", {10, 10, 1, 1, 0, 44, 255, 255, 255}},
        {Form::Binary, R"({"frameid": 0, "scaley": 2})", {10, 10, 0, 2, 0, 255, 255, 255, 255}},
        {Form::Binary, R"({"frameid": 0, "positionx": 5})", {10, 10, 1, 1, 0, 255, 255, 255, 255}},
        {Form::Binary, R"({"frameid": 0, "colorr": 9})", {10, 10, 1, 1, 0, 255, 9, 255, 255}},
        {Form::Binary, R"({"frameid": 0, "positionx": 5, "positiony": 6, "opacity": 100})", {5, 6, 1, 1, 0, 100, 255, 255, 255}},
        {Form::Binary, R"({"frameid": 0, "colorr": 1, "colorg": 2, "colorb": 3})", {10, 10, 1, 1, 0, 255, 1, 255, 255}},
    };
    for (const auto& c : cases)
    {
        const std::string label = std::string(formName(c.form)) + " " + c.entry;
        // Position, scale, opacity and colour are all reset, since a frame changes just the kinds
        // it has and the rest would show the case before.
        mover->setPosition(CCPoint(10, 10));
        mover->setScale(1);
        mover->setOpacity(255);
        mover->setColor(ccWHITE);
        ASSERT_TRUE(load(c.form, "kinds.json", oneNode(c.entry), root)) << label;
        action("kinds.json", "a")->updateToFrameByTime(0);
        expectShown(mover, c.want, label);
    }
}

TEST_F(ActionNodeTest, NodesWithoutFramesOrWidgetDoNothingAndCountAsFinished)
{
    const char* entries[] = {
        R"({"ActionTag": 5, "actionframelist": []})",
        R"({"ActionTag": 5})",
        R"({"ActionTag": 99, "actionframelist": [{"frameid": 0, "positionx": 1, "positiony": 1}]})",
    };
    for (const char* entry : entries)
    {
        ActionNode* node = nodeFrom(entry);
        EXPECT_EQ(node->refreshActionProperty(), nullptr) << entry;
        node->playAction();
        // A node with nothing to do must count as done, or a looping action that waits for its
        // nodes would never replay.
        EXPECT_TRUE(node->isActionDoneOnce()) << entry;
        node->stopAction();
        EXPECT_EQ(mover->numberOfRunningActions(), 0u) << entry;
        node->updateActionToTimeLine(0);
        EXPECT_EQ(str(mover->getPosition()), "(10, 10)") << entry;
    }
    // An unmatched tag leaves the node without a widget, while a matched tag binds even without
    // frames.
    EXPECT_EQ(nodeFrom(entries[2])->getActionNode(), nullptr);
    EXPECT_EQ(nodeFrom(entries[0])->getActionNode(), mover);
}

TEST_F(ActionNodeTest, AFirstFrameLateOnTheTimelineTakesEffectAtOnce)
{
    ActionNode* node = nodeFrom(R"({"ActionTag": 5, "actionframelist": [
        {"frameid": 10, "scalex": 3, "scaley": 3}, {"frameid": 20, "scalex": 1, "scaley": 1}]})");
    node->playAction();
    frames(2);  // the first tick, then 0.125 s: the first frame took no time
    // The scale goes from 3 to 1 in the 1 s between the frames: 3 - 2 * 0.125 = 2.75, then 2 at
    // 0.5 s. The last five steps reach 1.125 s, past the end.
    EXPECT_NEAR(mover->getScaleX(), 2.75f, 1e-4);
    frames(3);
    EXPECT_NEAR(mover->getScaleX(), 2, 1e-4);
    frames(5);
    EXPECT_TRUE(node->isActionDoneOnce());
    EXPECT_NEAR(mover->getScaleY(), 1, 1e-4);
}

TEST_F(ActionNodeTest, ANodeHoldsItsWidgetUntilItBindsAnotherOrDies)
{
    ActionNode* node = nodeFrom(kTwoMoves);
    // With this retain and the removal below, the test alone owns the node once the pool has
    // emptied, so the release near the end destroys it.
    node->retain();
    kept->removeObject(node);
    bool firstAlive = true;
    mover->alive = &firstAlive;
    root->removeFromParent();
    root = nullptr;
    frames(1);
    ASSERT_TRUE(firstAlive) << "the node keeps the widget it drives";
    node->playAction();
    node->updateActionToTimeLine(2.0f);
    EXPECT_NEAR(mover->getPositionY(), 100, 1e-3);
    node->stopAction();

    ui::Widget* tree = buildTree();
    // The tree joins no scene, so the test has to hold it until the node has been released.
    tree->retain();
    node->initActionNodeFromRoot(tree);
    EXPECT_EQ(node->getActionNode(), mover);
    frames(1);
    EXPECT_FALSE(firstAlive) << "binding another widget lets go of the first";
    node->release();
    tree->release();
    frames(1);
    EXPECT_FALSE(moverAlive) << "a dead node lets go of its widget";
}

}  // namespace
}  // namespace test
}  // namespace lantern
