/*
 * Drives timelines by jumps and steps and compares the exact order of calls their key frames
 * receive. Probe frames write each enter and apply to the fixture's log, and moves turns that log
 * into one string per sequence. The tests cover the search for the current key frame, the fraction
 * passed to it, and what happens when the frame list is out of order, changed or holds foreign
 * objects. A timeline remembers its current key frame between moves, so the result of a move
 * depends on those before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/Studio/ActionTimeline/CCFrame.h"
#include "extensions/Studio/ActionTimeline/CCTimeLine.h"
#include "TimelineFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace studio::timeline;

namespace {

/** Logs "enter <index>><successor index>" and "apply <percent>". */
class ProbeFrame : public Frame
{
public:
    // The frame is autoreleased, so it lives on only if a timeline or the caller retains it before
    // the pool drains.
    static ProbeFrame* create(unsigned int index, CallLog* log)
    {
        ProbeFrame* f = new ProbeFrame();
        f->autorelease();
        f->setFrameIndex(index);
        f->log = log;
        return f;
    }
    // The successor is used without a null check. A timeline has to pass one even for the last key
    // frame, which is given itself, as in "enter 20>20".
    void onEnter(Frame* next) override
    {
        log->push_back("enter " + std::to_string(getFrameIndex()) + ">" + std::to_string(next->getFrameIndex()));
    }
    void apply(float percent) override { log->push_back("apply " + num(percent)); }
    Frame* clone() override
    {
        // The clone writes to the same log as its source, so moves can also be run on a cloned
        // timeline.
        ProbeFrame* f = create(getFrameIndex(), log);
        f->cloneProperty(this);
        return f;
    }
    // Borrowed from the fixture and not checked for null; it must be set before a timeline enters
    // or applies the frame.
    CallLog* log = nullptr;
};

class TimelineTest : public TimelineFixture
{
protected:
    // Frames are appended in the order given and are not sorted here, so the caller lists
    // ascending indexes for a normal timeline.
    Timeline* timeline(std::initializer_list<unsigned int> indexes)
    {
        Timeline* t = Timeline::create();
        for (unsigned int i : indexes)
            t->addFrame(ProbeFrame::create(i, &log));
        return t;
    }
    /** Runs the moves ('g' gotoFrame, 's' stepToFrame) and returns the log of each, "; " between. */
    std::string moves(Timeline* t, const std::vector<std::pair<char, int>>& steps)
    {
        std::string out;
        for (const auto& m : steps)
        {
            // Cleared before each move, so every part of the result holds the calls of one move.
            log.clear();
            if (m.first == 'g')
                t->gotoFrame(m.second);
            else
                t->stepToFrame(m.second);
            std::string one;
            for (const std::string& entry : log)
                one += (one.empty() ? "" : ", ") + entry;
            // The separator is added only once something has been written, so moves that log
            // nothing at the start leave no trace: two moves on a timeline without frames give an
            // empty string.
            out += (out.empty() ? "" : "; ") + one;
        }
        return out;
    }
    CallLog log;
};

TEST_F(TimelineTest, SearchesEnterKeyFramesAndApplyTheFraction)
{
    // Inside an interval the fraction is (frame - key) / (next - key): frame 12 between 10 and 20
    // gives 0.2. Before the first key frame it is frame / first index, so 3 before 10 gives 0.3,
    // and that key frame is its own successor. From the last key frame on it is 0.
    const struct
    {
        const char* name;
        std::initializer_list<unsigned int> frames;
        // Jumps and steps differ past the end: steps to 25 and 30 enter the last key frame each
        // time, while jumps to 20 and then 40 enter it once. A negative index acts like one past
        // the end.
        std::vector<std::pair<char, int>> steps;
        std::string log;
    } cases[] = {
        {"forward inside an interval enters once", {0, 10, 20}, {{'s', 0}, {'s', 5}, {'s', 9}},
         "enter 0>10, apply 0; apply 0.5; apply 0.9"},
        {"forward onto and past the last", {0, 10, 20}, {{'s', 0}, {'s', 10}, {'s', 25}, {'s', 30}},
         "enter 0>10, apply 0; enter 10>20, apply 0; enter 20>20, apply 0; enter 20>20, apply 0"},
        {"forward before the first", {10, 20}, {{'s', 3}, {'s', 7}, {'s', 12}},
         "enter 10>10, apply 0.3; apply 0.7; enter 10>20, apply 0.2"},
        {"forward wraps after a jump back", {0, 10, 20}, {{'s', 15}, {'s', 5}},
         "enter 10>20, apply 0.5; enter 0>10, apply 0.5"},
        {"jump before the first, then into its interval", {10, 20}, {{'g', 3}, {'g', 12}},
         "enter 10>10, apply 0.3; enter 10>20, apply 0.2"},
        {"jump twice into one interval", {0, 10, 20}, {{'g', 12}, {'g', 15}}, "enter 10>20, apply 0.2; apply 0.5"},
        {"jump back before the first re-enters it", {10, 20}, {{'g', 12}, {'g', 5}},
         "enter 10>20, apply 0.2; enter 10>10, apply 0.5"},
        {"jump at and past the last", {0, 10, 20}, {{'g', 20}, {'g', 40}}, "enter 20>20, apply 0; apply 0"},
        {"a single key frame", {10}, {{'g', 4}, {'g', 10}, {'s', 2}, {'s', 30}},
         "enter 10>10, apply 0.4; apply 0; enter 10>10, apply 0.2; enter 10>10, apply 0"},
        {"negative indexes select the last", {0, 10}, {{'g', -1}, {'s', -5}}, "enter 10>10, apply 0; enter 10>10, apply 0"},
        {"no frames", {}, {{'g', 3}, {'s', 4}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.log, moves(timeline(c.frames), c.steps)) << c.name;
}

TEST_F(TimelineTest, FramesOutOfOrderDoNotHangTheSearches)
{
    // insertFrame takes a list position and does not sort by frame index, which is how the
    // ascending order gets broken here.
    Timeline* t = timeline({0, 10, 20});
    t->insertFrame(ProbeFrame::create(5, &log), 3);   // 0 10 20 5
    t->insertFrame(ProbeFrame::create(30, &log), 1);  // 0 30 10 20 5
    // No result is compared in this loop; the test passes when both searches come back for indexes
    // before, between and after the disordered key frames.
    for (int f : {1, 7, 12, 25, 4, 3})
    {
        t->gotoFrame(f);
        t->stepToFrame(f);
    }

    // Positions outside the frames and null frames are refused.
    Frame* stray = ProbeFrame::create(1, &log);
    // Keeps whatever the refused calls print out of the test output; the text itself is not
    // checked.
    StdoutCapture capture;
    t->insertFrame(stray, 9);
    t->insertFrame(stray, -1);
    t->insertFrame(nullptr, 0);
    t->addFrame(nullptr);
    t->removeFrame(nullptr);
    capture.finish();
    // A refused frame must not be bound to the timeline either, or it would point to a timeline
    // that does not hold it.
    EXPECT_EQ(nullptr, stray->getTimeline());
    EXPECT_EQ(5u, t->getFrames()->count());
}

TEST_F(TimelineTest, BindingCloningAndRemoving)
{
    Timeline* t = timeline({0, 10});
    t->setActionTag(7);
    CCNode* node = CCNode::create();
    // Binding a node passes it on to the frames already in the list, which the loop below checks
    // one by one.
    t->setNode(node);
    CCObject* object = nullptr;
    CCARRAY_FOREACH(t->getFrames(), object)
    {
        EXPECT_EQ(node, static_cast<Frame*>(object)->getNode());
        EXPECT_EQ(t, static_cast<Frame*>(object)->getTimeline());
    }
    // Makes frame 0 the current key frame, which matters twice: the copy must not inherit that
    // state, and the removal below takes away exactly this frame.
    t->gotoFrame(5);

    // The copy takes over the action tag and clones of the frames but not the node, so it must be
    // bound before it can move anything.
    Timeline* copy = t->clone();
    EXPECT_EQ(7, copy->getActionTag());
    EXPECT_EQ(nullptr, copy->getNode());
    EXPECT_EQ(2u, copy->getFrames()->count());
    EXPECT_EQ(nullptr, static_cast<Frame*>(copy->getFrames()->objectAtIndex(0))->getNode());
    // No current key frame yet: the first jump enters one.
    EXPECT_EQ("enter 0>10, apply 0.5", moves(copy, {{'g', 5}}));

    // Removing the current key frame: the timeline enters the next one it finds.
    Frame* first = static_cast<Frame*>(t->getFrames()->objectAtIndex(0));
    // The extra reference keeps the frame alive past its removal, so its timeline pointer can
    // still be read.
    first->retain();
    t->removeFrame(first);
    EXPECT_EQ(nullptr, first->getTimeline());
    first->release();
    // Only key frame 10 is left, so frame 5 now lies before the first: 5 / 10 = 0.5, with 10 as
    // its own successor.
    EXPECT_EQ("enter 10>10, apply 0.5", moves(t, {{'g', 5}}));
}

// The frame list is the script's to write (getFrames): an object that is not a frame is passed
// over by every walk (binding, cloning, both searches, the end) with one log line, and a
// current key frame the script took out of the list and freed is not applied again.
TEST_F(TimelineTest, WhatIsNotAFrameIsPassedOverAndAFreedCurrentFrameIsNotApplied)
{
    Timeline* t = timeline({0, 10, 20});
    StdoutCapture capture;
    t->getFrames()->insertObject(CCNode::create(), 1);  // 0, stranger, 10, 20
    CCNode* node = CCNode::create();
    t->setNode(node);
    EXPECT_EQ(node, static_cast<Frame*>(t->getFrames()->objectAtIndex(0))->getNode());
    EXPECT_EQ(node, static_cast<Frame*>(t->getFrames()->objectAtIndex(3))->getNode());
    Timeline* copy = t->clone();
    // The stranger is dropped from the copy, which holds just the three real frames.
    EXPECT_EQ(3u, copy->getFrames()->count());
    for (int f : {5, 15, 25, 0})
    {
        t->gotoFrame(f);
        t->stepToFrame(f);
    }
    // A search that goes straight to the last entry now meets a stranger there, a case the first
    // insertion did not reach.
    t->getFrames()->addObject(CCNode::create());  // the last one too
    t->gotoFrame(25);
    t->stepToFrame(3);
    const std::vector<std::string> lines = capture.lines();
    int notices = 0;
    for (const std::string& line : lines)
        notices += line.find("not a frame; it is passed over") != std::string::npos ? 1 : 0;
    // The notice appears once in total, however many walks meet a stranger and although there are
    // two of them by the end.
    EXPECT_EQ(1, notices) << capture.finish();

    // The current key frame, held by the list alone, leaves it and ends.
    Timeline* plain = Timeline::create();
    plain->retain();
    // The inner pool takes the frames' creation references and drops them at the pop, so the list
    // is left as the sole owner. In the outer pool they would outlive the removal and the freed
    // case would not arise.
    CCPoolManager::sharedPoolManager()->push();
    plain->addFrame(ProbeFrame::create(0, &log));
    plain->addFrame(ProbeFrame::create(10, &log));
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ("enter 0>10, apply 0.5", moves(plain, {{'g', 5}}));
    CCWeakRef<CCObject> first(plain->getFrames()->objectAtIndex(0));
    // Goes around removeFrame, so the timeline is not told that its current key frame is leaving.
    plain->getFrames()->removeObjectAtIndex(0);
    EXPECT_FALSE(first);
    // Calling apply on the old current frame would touch freed memory. The step has to search
    // again and finds key frame 10: 6 / 10 = 0.6.
    EXPECT_EQ("enter 10>10, apply 0.6", moves(plain, {{'s', 6}}));
    plain->release();
}

}  // namespace
