/*
 * Plays a set of timelines on a tree of nodes as one action. Timelines are held twice: in a flat
 * list that is walked to move them, and in a map of arrays keyed by action tag that links them to
 * nodes. Starting on a target searches its tree and gives each tagged node to the timelines of
 * that tag, so timelines added later get no node from that search. Each step then advances the
 * time and derives the frame from it, which is why the methods that set a frame set the time as
 * well.
 */
#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"

#include <climits>

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCScopedRef.h"
#include "extensions/Studio/ActionTimeline/CCTimeLine.h"
#include "extensions/Studio/ActionTimeline/TimelineActionData.h"
#include "platform/CCCommon.h"
#include "cocoa/ccCreateIfInit.h"

namespace studio {
namespace timeline {

namespace {

// Seconds over the frame interval, truncated toward zero; out-of-range values saturate.
int frameOfTime(double frames)
{
    // The negated comparison also catches NaN, which would make the cast undefined; NaN ends up as
    // INT_MAX. In range, 7.9 becomes 7 and -0.5 becomes 0.
    if (!(frames < static_cast<double>(INT_MAX)))
        return INT_MAX;
    if (!(frames > static_cast<double>(INT_MIN)))
        return INT_MIN;
    return static_cast<int>(frames);
}

}  // namespace

ActionTimeline* ActionTimeline::create()
{
    return lantern::ccCreateIfInit<ActionTimeline>([&](ActionTimeline* action) { return action->init(); });
}

ActionTimeline::ActionTimeline()
    : m_nDuration(0)
    , m_dTime(0)
    , m_fTimeSpeed(1)
    , m_fFrameInterval(1 / 60.0f)
    , m_bPlaying(false)
    , m_nCurrentFrame(0)
    , m_nStartFrame(0)
    , m_nEndFrame(0)
    , m_bLoop(false)
    , m_pFrameEventCallFunc(nullptr)
    , m_pFrameEventTarget(nullptr)
{
}

ActionTimeline::~ActionTimeline()
{
    // A timeline kept alive elsewhere must not call back into this action.
    lantern::CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pTimelineList, object)
    {
        static_cast<Timeline*>(object)->setActionTimeline(nullptr);
    }
    // The map holds its arrays by plain pointers, so they are deleted by hand.
    for (auto& entry : m_tTimelineMap)
        delete entry.second;
    m_pTimelineList.reset();
    m_pScriptObjectDict.reset();
}

bool ActionTimeline::init()
{
    // A second init (a script's, on an action that its constructor initialised) keeps the list.
    if (m_pTimelineList == nullptr)
    {
        // A new array closes no ring.
        m_pTimelineList.adopt(this, lantern::ccNewIfInit<lantern::CCArray>([](lantern::CCArray* p) { return p->init(); }),
                              "ActionTimeline::init");
    }
    return true;
}

void ActionTimeline::gotoFrameAndPlay(int startIndex)
{
    gotoFrameAndPlay(startIndex, true);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop)
{
    // Without an end index the range runs to the full duration, so the duration has to be set
    // first.
    gotoFrameAndPlay(startIndex, m_nDuration, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop)
{
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop)
{
    m_nStartFrame = startIndex;
    m_nEndFrame = endIndex;
    m_nCurrentFrame = currentFrameIndex;
    m_bLoop = loop;
    // The next step adds to this time, so it has to match the frame; otherwise playback would jump
    // back to the old position.
    m_dTime = m_nCurrentFrame * m_fFrameInterval;
    resume();
    gotoFrame(m_nCurrentFrame);
}

void ActionTimeline::gotoFrameAndPause(int startIndex)
{
    // The end frame and the loop flag keep their earlier values.
    m_nStartFrame = m_nCurrentFrame = startIndex;
    m_dTime = m_nCurrentFrame * m_fFrameInterval;
    pause();
    gotoFrame(m_nCurrentFrame);
}

void ActionTimeline::setCurrentFrame(int frameIndex)
{
    // Both ends of the range are allowed. Only the counters change here; the timelines follow at
    // the next step while playing.
    if (frameIndex >= m_nStartFrame && frameIndex <= m_nEndFrame)
    {
        m_nCurrentFrame = frameIndex;
        m_dTime = m_nCurrentFrame * m_fFrameInterval;
    }
    else
    {
        lantern::CCLog("frame index is not between start frame and end frame");
    }
}

void ActionTimeline::addTimeline(Timeline* timeline)
{
    if (timeline == nullptr)
        return;
    // The tag picks the array here and again in removeTimeline, so it must not change while the
    // timeline is added, or it won't be found.
    const int tag = timeline->getActionTag();
    lantern::CCArray*& entry = m_tTimelineMap[tag];
    if (entry == nullptr)
    {
        entry = lantern::ccNewIfInit<lantern::CCArray>([](lantern::CCArray* p) { return p->init(); });
    }
    // A timeline already present is ignored; a second entry in the list would move it twice per
    // step.
    if (!entry->containsObject(timeline))
    {
        m_pTimelineList->addObject(timeline);
        entry->addObject(timeline);
        timeline->setActionTimeline(this);
    }
}

void ActionTimeline::removeTimeline(Timeline* timeline)
{
    if (timeline == nullptr)
        return;
    auto found = m_tTimelineMap.find(timeline->getActionTag());
    if (found == m_tTimelineMap.end() || !found->second->containsObject(timeline))
        return;
    // The arrays may hold the last references, and the timeline is still needed after the first
    // removal.
    timeline->retain();
    const lantern::CCScopedRef<Timeline> held(timeline);
    timeline->setActionTimeline(nullptr);
    found->second->removeObject(timeline);
    m_pTimelineList->removeObject(timeline);
}

ActionTimeline* ActionTimeline::clone()
{
    // The copy gets the duration, the speed and cloned timelines, but not the frame range, loop
    // flag, position or event callback.
    ActionTimeline* action = ActionTimeline::create();
    action->setDuration(m_nDuration);
    action->setTimeSpeed(m_fTimeSpeed);
    for (auto& entry : m_tTimelineMap)
    {
        lantern::CCObject* object = nullptr;
        CCARRAY_FOREACH(entry.second, object)
        {
            action->addTimeline(static_cast<Timeline*>(object)->clone());
        }
    }
    return action;
}

ActionTimeline* ActionTimeline::reverse()
{
    return nullptr;
}

void ActionTimeline::setScriptObjectDict(lantern::CCDictionary* dict)
{
    m_pScriptObjectDict.set(this, dict, "ActionTimeline::setScriptObjectDict");
}

void ActionTimeline::startWithTarget(lantern::CCNode* target)
{
    lantern::CCAction::startWithTarget(target);
    if (target != nullptr)
        foreachNodeDescendant(target);
}

void ActionTimeline::step(float delta)
{
    // A zero duration counts as nothing to play.
    if (!m_bPlaying || m_tTimelineMap.empty() || m_nDuration == 0)
        return;

    // With 1/60 s per frame and speed 2, a delta of 0.055 adds 0.11 s, about 6.6 frames, so from 0
    // the frame becomes 6. Keeping the time rather than the frame preserves the fraction for later
    // steps.
    m_dTime += delta * m_fTimeSpeed;
    m_nCurrentFrame = frameOfTime(m_dTime / m_fFrameInterval);
    stepToFrame(m_nCurrentFrame);

    const double endTime = m_nEndFrame * m_fFrameInterval;
    // Checked after the timelines have moved, so they see the frame reached before any wrap. A
    // time exactly at the end plays on.
    if (m_dTime > endTime)
    {
        m_bPlaying = m_bLoop;
        if (!m_bPlaying)
            m_dTime = endTime;
        else
            m_dTime = m_nStartFrame * m_fFrameInterval;
    }
}

void ActionTimeline::setFrameEventCallFunc(lantern::CCObject* target, SEL_FrameEventCallFunc callback)
{
    // The target is not retained, so it has to be cleared with clearFrameEventCallFunc before it
    // is destroyed.
    m_pFrameEventTarget = target;
    m_pFrameEventCallFunc = callback;
}

void ActionTimeline::clearFrameEventCallFunc()
{
    m_pFrameEventTarget = nullptr;
    m_pFrameEventCallFunc = nullptr;
}

void ActionTimeline::emitFrameEvent(Frame* frame)
{
    if (m_pFrameEventTarget != nullptr && m_pFrameEventCallFunc != nullptr)
    {
        // The callback may stop this action (a script's step of it too): it ends after the step.
        lantern::CCObjectHold hold(this);
        (m_pFrameEventTarget->*m_pFrameEventCallFunc)(frame);
    }
}

void ActionTimeline::gotoFrame(int frameIndex)
{
    // By position, each timeline held while it moves: a frame-event callback may remove
    // timelines.
    for (unsigned int i = 0; i < m_pTimelineList->count(); ++i)
    {
        Timeline* timeline = static_cast<Timeline*>(m_pTimelineList->objectAtIndex(i));
        lantern::CCObjectHold holdTimeline(timeline);
        timeline->gotoFrame(frameIndex);
    }
}

void ActionTimeline::stepToFrame(int frameIndex)
{
    // Walks by position and holds each timeline for the same reason as gotoFrame: callbacks may
    // run during the move.
    for (unsigned int i = 0; i < m_pTimelineList->count(); ++i)
    {
        Timeline* timeline = static_cast<Timeline*>(m_pTimelineList->objectAtIndex(i));
        lantern::CCObjectHold holdTimeline(timeline);
        timeline->stepToFrame(frameIndex);
    }
}

void ActionTimeline::foreachNodeDescendant(lantern::CCNode* parent)
{
    // A node without this kind of user object is skipped, but its children are still searched.
    TimelineActionData* data = dynamic_cast<TimelineActionData*>(parent->getUserObject());
    if (data != nullptr)
    {
        auto found = m_tTimelineMap.find(data->getActionTag());
        if (found != m_tTimelineMap.end())
        {
            lantern::CCObject* object = nullptr;
            CCARRAY_FOREACH(found->second, object)
            {
                // When several nodes share a tag, each timeline of that tag is given all of them
                // in turn, the last one visited coming last.
                static_cast<Timeline*>(object)->setNode(parent);
            }
        }
    }
    lantern::CCObject* child = nullptr;
    CCARRAY_FOREACH(parent->getChildren(), child)
    {
        foreachNodeDescendant(static_cast<lantern::CCNode*>(child));
    }
}

}  // namespace timeline
}  // namespace studio
