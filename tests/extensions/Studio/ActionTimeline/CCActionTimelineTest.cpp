/*
 * Plays timeline actions by hand, one step at a time, and reads the result from node positions,
 * the play head and recorded events. started() supplies the common setting: a root with one child
 * that moves 100 by 50 over 30 frames, which makes the expected position at a frame easy to work
 * out. The order is to add timelines, bind them to a tree with startWithTarget, choose a range
 * with one of the goto calls and then step. Later tests deal with cloning, with how tags choose
 * their nodes, and with nodes whose tree is released.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cocoa/CCDictionary.h"
#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCEventFrame.h"
#include "extensions/Studio/ActionTimeline/CCPositionFrame.h"
#include "extensions/Studio/ActionTimeline/CCTimeLine.h"
#include "extensions/Studio/ActionTimeline/TimelineActionData.h"
#include "TimelineFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace studio::timeline;

namespace {

// One frame at 60 frames a second. A step of this length moves the play head by one frame at speed
// 1.
const float kInterval = 1 / 60.0f;

class ActionTimelineTest : public TimelineFixture
{
protected:
    /** A node carrying the action tag. */
    static CCNode* tagged(int tag)
    {
        CCNode* n = CCNode::create();
        n->setUserObject(TimelineActionData::create(tag));
        return n;
    }
    /** Tag 2 moves from (0, 0) at frame 0 to (100, 50) at frame 30. */
    static Timeline* movement()
    {
        // The first key frame keeps its defaults: index 0, position (0, 0) and tween on. At frame
        // f the node is therefore at (100f / 30, 50f / 30), for example (50, 25) at frame 15.
        Timeline* t = Timeline::create();
        t->setActionTag(2);
        PositionFrame* from = PositionFrame::create();
        PositionFrame* to = PositionFrame::create();
        to->setFrameIndex(30);
        to->setPosition(CCPoint(100, 50));
        to->setTween(false);
        t->addFrame(from);
        t->addFrame(to);
        return t;
    }
    // Each pair is a key frame index and the event name it fires.
    static Timeline* events(std::initializer_list<std::pair<unsigned int, const char*>> at)
    {
        Timeline* t = Timeline::create();
        t->setActionTag(2);
        for (const auto& e : at)
        {
            EventFrame* f = EventFrame::create();
            f->setFrameIndex(e.first);
            f->setEvent(e.second);
            t->addFrame(f);
        }
        return t;
    }
    /** The action (duration 30, moving tag 2) started on a root (tag 1) whose child has tag 2. */
    ActionTimeline* started(int duration = 30)
    {
        // Every call builds a new tree and points root and child at it. An action from an earlier
        // call goes on driving its own nodes, which these members no longer reach.
        ActionTimeline* action = ActionTimeline::create();
        action->setDuration(duration);
        action->addTimeline(movement());
        root = tagged(1);
        child = tagged(2);
        root->addChild(child);
        action->startWithTarget(root);
        return action;
    }
    // Steps on a paused action are harmless, so callers may ask for more steps than the range
    // needs.
    static void steps(ActionTimeline* action, int n, float dt = kInterval)
    {
        for (int i = 0; i < n; i++)
            action->step(dt);
    }

    // Both are null until started() has run.
    CCNode* root = nullptr;
    CCNode* child = nullptr;
};

TEST_F(ActionTimelineTest, PlayingLoopsFromTheEndFrameOrPausesThere)
{
    ActionTimeline* looping = started(60);
    looping->gotoFrameAndPlay(0);
    // Without an explicit range the end frame comes from the duration, 60, and not from the last
    // key frame at 30.
    EXPECT_EQ(60, looping->getEndFrame());
    std::vector<int> frames;
    // Ten steps more than the range holds, so that the jump back to the start is among the
    // recorded frames.
    for (int i = 0; i < 70; i++)
    {
        looping->step(kInterval);
        frames.push_back(looping->getCurrentFrame());
    }
    const auto top = std::max_element(frames.begin(), frames.end());
    EXPECT_GE(*top, 60);
    // max_element finds the first highest frame, and the entry after it is the first of the next
    // pass. The limit of 1 leaves room for rounding in the summed time.
    EXPECT_LE(*(top + 1), 1) << "plays on from the start frame after the end";
    EXPECT_TRUE(looping->isPlaying());

    ActionTimeline* once = started();
    once->gotoFrameAndPlay(0, 30, false);
    steps(once, 40);
    EXPECT_FALSE(once->isPlaying());
    // A pass without looping ends in a pause, not in a finished action, which is why resume() can
    // go on from here.
    EXPECT_FALSE(once->isDone());
    // The time is set back to the end frame exactly, although 40 steps were given for 30 frames.
    EXPECT_DOUBLE_EQ(static_cast<double>(30 * kInterval), once->getTime());
    EXPECT_EQ(CCPoint(100, 50).x, child->getPositionX());
    EXPECT_EQ(50, child->getPositionY());
    steps(once, 5);
    EXPECT_DOUBLE_EQ(static_cast<double>(30 * kInterval), once->getTime());

    // resume plays on from the end time: the next step passes the end again.
    once->resume();
    once->step(kInterval);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(ActionTimelineTest, TimeSpeedScalesTheElapsedTime)
{
    // Position follows the whole frame number: 15.5 frames count as frame 15, so x is 100 * 15 /
    // 30 = 50. Stopping midway between two frames keeps small errors in the summed time from
    // tipping the result. Speed 0 leaves the action playing without moving.
    const struct
    {
        float speed;
        int steps;
        bool playing;
        float x;
    } cases[] = {
        // Steps of a quarter frame: 15.5 frames, then 31.
        {1, 62, true, 50}, {2, 31, true, 50}, {2, 62, false, 100}, {0, 100, true, 0},
    };
    for (const auto& c : cases)
    {
        ActionTimeline* action = started();
        action->setTimeSpeed(c.speed);
        action->gotoFrameAndPlay(0, 30, false);
        steps(action, c.steps, kInterval / 4);
        EXPECT_EQ(c.playing, action->isPlaying()) << c.speed << " x " << c.steps;
        EXPECT_NEAR(c.x, child->getPositionX(), 0.01) << c.speed << " x " << c.steps;
    }
}

TEST_F(ActionTimelineTest, PausingAndSettingTheFrame)
{
    ActionTimeline* action = started();
    // Frame 6 is a fifth of the way to frame 30, which gives (20, 10) at once, without a step.
    action->gotoFrameAndPause(6);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_FLOAT_EQ(20, child->getPositionX());
    EXPECT_FLOAT_EQ(10, child->getPositionY());
    steps(action, 3);
    EXPECT_FLOAT_EQ(20, child->getPositionX());

    // The range ends at 20, so frame 25 is refused below even though the action itself lasts 30
    // frames.
    action->gotoFrameAndPlay(0, 20, false);
    {
        StdoutCapture capture;
        action->setCurrentFrame(25);
        EXPECT_NE(std::string::npos, capture.finish().find("frame index is not between start frame and end frame"));
    }
    EXPECT_EQ(0, action->getCurrentFrame());
    // Setting the frame moves just the time. The node catches up in the next step, unlike with
    // gotoFrameAndPause, which moves it at once.
    action->setCurrentFrame(12);
    EXPECT_EQ(12, action->getCurrentFrame());
    EXPECT_DOUBLE_EQ(static_cast<double>(12 * kInterval), action->getTime());
    EXPECT_FLOAT_EQ(0, child->getPositionX()) << "nothing moves before the next step";
    // Half a frame brings the time to 12.5, still frame 12, so x is 100 * 12 / 30 = 40.
    action->step(kInterval / 2);
    EXPECT_NEAR(40, child->getPositionX(), 0.01);
}

TEST_F(ActionTimelineTest, StepDoesNothingWithoutDurationOrTimelines)
{
    ActionTimeline* noDuration = started(0);
    // The play range does not make up for a missing duration: with duration 0 the time stays at 0.
    noDuration->gotoFrameAndPlay(0, 30, true);
    steps(noDuration, 3);
    EXPECT_EQ(0, noDuration->getTime());

    // The opposite case: a duration is set but no timeline was ever added.
    ActionTimeline* empty = ActionTimeline::create();
    empty->setDuration(30);
    empty->gotoFrameAndPlay(0);
    steps(empty, 3);
    EXPECT_EQ(0, empty->getTime());

    // Removed timelines leave their tag's entry behind: the time still runs out.
    ActionTimeline* emptied = ActionTimeline::create();
    emptied->setDuration(30);
    Timeline* t = movement();
    emptied->addTimeline(t);
    emptied->removeTimeline(t);
    // Removing a timeline that this action does not hold has no effect.
    emptied->removeTimeline(movement());
    // Removal also clears the timeline's link back to the action.
    EXPECT_EQ(nullptr, t->getActionTimeline());
    emptied->gotoFrameAndPlay(0, 2, false);
    steps(emptied, 4);
    EXPECT_FALSE(emptied->isPlaying());
    EXPECT_DOUBLE_EQ(static_cast<double>(2 * kInterval), emptied->getTime());
    // An action timeline offers no reverse, so callers have to expect null.
    EXPECT_EQ(nullptr, emptied->reverse());
}

TEST_F(ActionTimelineTest, EventsFireOncePerPassOverTheirKeyFrame)
{
    // A looping pass from frame 0 takes about 31 steps, because the step that passes the end also
    // starts the next pass. The 85 steps of the three-pass row therefore reach frame 15 near steps
    // 15, 46 and 77, and end before a fourth time.
    const struct
    {
        const char* name;
        std::initializer_list<std::pair<unsigned int, const char*>> at;
        bool loop;
        int steps;
        std::vector<std::string> events;
        // Start frame of the range; rows that leave it out play from frame 0.
        int start = 0;
    } cases[] = {
        // Entered at once by the jump to frame 0, while the play head is still before it.
        {"one event, one pass", {{15, "hit"}}, false, 40, {"hit"}},
        {"one event, three passes", {{15, "hit"}}, true, 3 * 30 - 5, {"hit", "hit", "hit"}},
        {"two events, one pass", {{0, "a"}, {20, "b"}}, false, 40, {"a", "b"}},
        {"two events, two passes", {{0, "a"}, {20, "b"}}, true, 31 + 25, {"a", "b", "a", "b"}},
        // Played from frame 10, the loop goes back to frame 10: ten frames on to the event again.
        {"one event, a loop from frame 10", {{20, "b"}}, true, 21 + 12, {"b", "b"}, 10},
    };
    for (const auto& c : cases)
    {
        ActionTimeline* action = started();
        EventRecorder recorder;
        recorder.listen(action);
        // Added after started() has bound the tree, and the events still fire: an event frame
        // needs its action timeline, not a node.
        action->addTimeline(events(c.at));
        action->gotoFrameAndPlay(c.start, 30, c.loop);
        // Notes the step and frame of every event, so a failing row shows when the events came.
        std::string trace;
        for (int i = 0; i < c.steps; i++)
        {
            size_t before = recorder.events.size();
            action->step(kInterval);
            if (recorder.events.size() != before)
                trace += " step " + std::to_string(i + 1) + " frame " + std::to_string(action->getCurrentFrame());
        }
        EXPECT_EQ(c.events, recorder.events) << c.name << trace;
    }

    // The pass after the end starts again at the start frame, not at frame 0.
    ActionTimeline* looped = started();
    looped->addTimeline(events({{20, "b"}}));
    looped->gotoFrameAndPlay(10, 30, true);
    // Frame 10 to frame 30 is 20 steps, and the 21st passes the end and lands on the start frame.
    steps(looped, 21);
    EXPECT_EQ(10, looped->getCurrentFrame());

    // A timeline added twice is held once; a cleared callback hears nothing.
    ActionTimeline* action = started();
    EventRecorder recorder;
    recorder.listen(action);
    Timeline* t = events({{5, "x"}});
    action->addTimeline(t);
    action->addTimeline(t);
    action->startWithTarget(root);
    // Jumping onto the key frame enters it once. Had the action held the timeline twice, "x" would
    // be recorded twice.
    action->gotoFrameAndPause(5);
    EXPECT_EQ(std::vector<std::string>{"x"}, recorder.events);
    action->clearFrameEventCallFunc();
    // Going back to frame 0 first makes the second jump enter the event frame again, so the
    // silence is due to the cleared callback.
    action->gotoFrameAndPause(0);
    action->gotoFrameAndPause(5);
    EXPECT_EQ(std::vector<std::string>{"x"}, recorder.events);
}

TEST_F(ActionTimelineTest, ClonesPlayOnTheirOwnTree)
{
    ActionTimeline* action = started();
    EventRecorder recorder;
    recorder.listen(action);
    action->setScriptObjectDict(CCDictionary::create());
    action->setTimeSpeed(2);
    // The original is playing at double speed with a script dictionary set, so the checks below
    // can tell what a clone takes over. Duration and speed are carried across; the play state and
    // the dictionary are not.
    action->gotoFrameAndPlay(0, 30, true);

    ActionTimeline* copy = action->clone();
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(nullptr, copy->getScriptObjectDict());
    EXPECT_EQ(30, copy->getDuration());
    EXPECT_EQ(2, copy->getTimeSpeed());
    EXPECT_EQ(0, copy->getCurrentFrame());

    // The second tree uses the same tags. Binding the copy to it must leave the original's nodes
    // bound, so both actions are moved and both children checked.
    CCNode* otherRoot = tagged(1);
    CCNode* otherChild = tagged(2);
    otherRoot->addChild(otherChild);
    copy->startWithTarget(otherRoot);
    copy->gotoFrameAndPause(15);
    EXPECT_FLOAT_EQ(50, otherChild->getPositionX());
    EXPECT_FLOAT_EQ(0, child->getPositionX());
    // 3 of 30 frames gives x = 10 on the first tree, while the copy's child stays at 50.
    action->gotoFrameAndPause(3);
    EXPECT_FLOAT_EQ(10, child->getPositionX());
    EXPECT_FLOAT_EQ(50, otherChild->getPositionX());
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(ActionTimelineTest, BindingTakesTheLastNodeOfATagDepthFirst)
{
    ActionTimeline* action = ActionTimeline::create();
    action->setDuration(30);
    action->addTimeline(movement());
    CCNode* top = CCNode::create();  // no action tag: skipped, its children visited
    CCNode* first = tagged(2);
    CCNode* branch = CCNode::create();
    CCNode* last = tagged(2);
    CCNode* untagged = CCNode::create();
    // A user object of another class must count as no tag instead of being read as action data.
    untagged->setUserObject(CCDictionary::create());
    top->addChild(first);
    top->addChild(branch);
    branch->addChild(last);
    first->addChild(untagged);
    action->startWithTarget(top);
    // The search visits first, then the children of branch. The later node with tag 2 replaces the
    // earlier one, so just last moves.
    action->gotoFrameAndPause(15);
    EXPECT_FLOAT_EQ(0, first->getPositionX());
    EXPECT_FLOAT_EQ(50, last->getPositionX());
    // The target is the node passed in, whether or not it carries a tag.
    EXPECT_EQ(top, action->getTarget());
}

TEST_F(ActionTimelineTest, BoundNodesOutliveTheirTree)
{
    ActionTimeline* action = ActionTimeline::create();
    // The test owns a reference, so it decides when the action lets go of the node.
    action->retain();
    action->setDuration(30);
    action->addTimeline(movement());
    // Made with new so that the test holds the one reference, which the release below gives up.
    // The node is the root of its tree and carries the tag itself, so binding covers the root too.
    CCNode* tree = new CCNode();
    tree->init();
    tree->setUserObject(TimelineActionData::create(2));
    action->startWithTarget(tree);
    tree->release();
    action->gotoFrameAndPlay(0, 30, false);
    // These steps write positions to the node, which is alive just because the bound action still
    // holds it.
    steps(action, 3);
    action->release();
}

}  // namespace
