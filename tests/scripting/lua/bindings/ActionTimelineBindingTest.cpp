// The timeline action and timeline classes of the Studio module: the gotoFrameAndPlay variants,
// the const-self methods, the live frame array, and frame events of a timeline stepped from Lua.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCEventFrame.h"
#include "LuaEngineFixture.h"

namespace lantern {
namespace test {
namespace {

using studio::timeline::ActionTimeline;
using studio::timeline::EventFrame;
using studio::timeline::Frame;

class ActionTimelineBindingTest : public LuaEngineFixture
{
protected:
    void SetUp() override
    {
        LuaEngineFixture::SetUp();
        run("a = ActionTimeline:create() a:setDuration(20)");
    }
};

TEST_F(ActionTimelineBindingTest, GotoFrameAndPlayPicksTheFormByShape)
{
    // start, end, current frame and playing after the call; the one-argument and the
    // two-argument forms play to the duration.
    const Case cases[] = {
        {"(5)", "5,20,5,true"},
        {"(5, true)", "5,20,5,true"},
        {"(5, nil)", "5,20,5,true"},
        {"(5, 10, true)", "5,10,5,true"},
        {"(5, 10, 7, true)", "5,10,7,true"},
        {"(5, 10, 7, nil)", "5,10,7,true"},
    };
    for (const Case& c : cases)
    {
        run("a:pause() a:gotoFrameAndPlay(0, 0, 0, false) a:pause()");
        EXPECT_EQ(c.expected, eval("(function() a:gotoFrameAndPlay" + c.expr +
                                   " return a:getStartFrame(), a:getEndFrame(), a:getCurrentFrame(), a:isPlaying() end)()"))
            << c.expr;
    }
    const Case errors[] = {
        {"a:gotoFrameAndPlay(5, 10)", argError("gotoFrameAndPlay", 4, "[no object]", "number")},
        {"a:gotoFrameAndPlay()", argError("gotoFrameAndPlay", 2, "[no object]", "number")},
        {"a:gotoFrameAndPlay(5, 10, 7, true, 1)", argError("gotoFrameAndPlay", 6, "number", "[no object]")},
        {"ActionTimeline.gotoFrameAndPlay(nil, 5)", "error: invalid 'self' in function 'gotoFrameAndPlay'"},
    };
    expectCases(std::begin(errors), std::end(errors));
}

TEST_F(ActionTimelineBindingTest, MethodsOfTheActionAndTheTimeline)
{
    run("t = Timeline:create() t:setActionTag(3)");
    const Case cases[] = {
        {"a:reverse(), a:isDone()", "nil,false"},
        {"a:setDuration(2.9), a:getDuration()", "nil,2"},
        {"a:setTimeSpeed(0.5), a:getTimeSpeed()", "nil,0.5"},
        {"a:gotoFrameAndPause(4), a:getCurrentFrame(), a:isPlaying()", "nil,4,false"},
        {"luab.type(a:clone()), a:clone() ~= a", "ActionTimeline,true"},
        {"luab.iskindof(a, 'CCAction'), type(a.getTag)", "true,function"},
        {"t:getActionTag(), t:getNode(), t:getActionTimeline()", "3,nil,nil"},
        {"t:setActionTimeline(a), t:getActionTimeline() == a", "nil,true"},
        {"luab.type(t:clone()), t:clone():getActionTag()", "Timeline,3"},
        {"a:addTimeline(t), a:removeTimeline(t)", "nil"},
        {"a:addTimeline(CCNode:create())", argError("addTimeline", 2, "CCNode", "Timeline")},
        // The getters take a const self; the setters do not.
        {"ActionTimeline.getEndFrame(CCNode:create())", argError("getEndFrame", 1, "CCNode", "const ActionTimeline")},
        {"Timeline.getActionTag(a)", argError("getActionTag", 1, "ActionTimeline", "const Timeline")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(ActionTimelineBindingTest, FramesAreTheTimelinesOwnArray)
{
    run("t = Timeline:create() frames = t:getFrames()");
    Frame* frame = EventFrame::create();
    setGlobal("f", frame, "Frame");
    const Case cases[] = {
        {"luab.type(frames), frames:count()", "CCArray,0"},
        {"t:addFrame(f), frames:count(), t:getFrames() == frames", "nil,1,true"},
        {"t:insertFrame(f, 1), frames:count()", "nil,2"},
        {"t:removeFrame(f), frames:count()", "nil,1"},
        {"t:addFrame(t)", argError("addFrame", 2, "Timeline", "Frame")},
    };
    expectCases(std::begin(cases), std::end(cases));

    // The list is the script's to write: a timeline kept only by its own list, and let go of by
    // the list's removeAllObjects, ends after that call, not inside it.
    run("local u = Timeline:create() ring = u:getFrames() ring:addObject(u)");
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    EXPECT_EQ("1", eval("ring:count()"));
    run("ring:removeAllObjects()");
    EXPECT_EQ("0", eval("ring:count()"));
    run("ring = nil");
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
}

// A node file whose child (action tag 2) raises "a" at frame 0, "b" at frame 5 and "c" at frame 8.
const char* const kEventScene = R"({ "nodeTree": { "classname": "Node", "options": { "actionTag": 1 },
    "children": [ { "classname": "Node", "options": { "actionTag": 2 }, "children": [] } ] },
  "action": { "duration": 10, "speed": 1, "timelines": [
      { "frameType": "EventFrame", "actionTag": 2, "frames": [
          { "frameIndex": 0, "value": "a" }, { "frameIndex": 5, "value": "b" },
          { "frameIndex": 8, "value": "c" } ] } ] } })";

class EventRecorder : public CCObject
{
public:
    void onFrame(Frame* frame)
    {
        events.push_back(static_cast<EventFrame*>(frame)->getEvent() + "@" + std::to_string(action->getCurrentFrame()));
    }
    ActionTimeline* action = nullptr;
    std::vector<std::string> events;
};

TEST_F(ActionTimelineBindingTest, FrameEventsOfATimelineSteppedFromLua)
{
    lua_pushstring(L, kEventScene);
    lua_setglobal(L, "content");
    run("root = NodeReader:getInstance():loadNodeWithContent(content)\n"
        "act = ActionTimelineCache:getInstance():loadAnimationActionWithContent('events.json', content)\n"
        "act:startWithTarget(root)");
    ActionTimeline* action = global<ActionTimeline>("act");
    ASSERT_NE(nullptr, action);
    EventRecorder recorder;
    recorder.action = action;
    action->setFrameEventCallFunc(&recorder, frameEvent_selector(EventRecorder::onFrame));
    run("act:gotoFrameAndPlay(0, false)");
    // 2.2 frames per step: frames 2, 4, 6 and 8. The frame at 5 is entered at 6, where a step
    // lands past it.
    for (int i = 0; i < 4; i++)
        run("act:step(" + std::to_string(2.2 / 60) + ")");
    EXPECT_EQ((std::vector<std::string>{"a@0", "b@6", "c@8"}), recorder.events);
    EXPECT_EQ("8,true", eval("act:getCurrentFrame(), act:isPlaying()"));
    action->clearFrameEventCallFunc();
    run("ActionTimelineCache:destroyInstance() NodeReader:destroyInstance()");
}

}  // namespace
}  // namespace test
}  // namespace lantern
