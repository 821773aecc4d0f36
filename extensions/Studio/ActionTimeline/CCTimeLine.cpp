/*
 * Finds the key frame that covers a frame index, enters it, and applies it with the elapsed share
 * of its interval. A jump and a step both select first and apply afterwards: the selection leaves
 * the current key frame, its start index and the interval length in members that apply reads. A
 * jump halves the list, while a step stays put inside the current interval and otherwise walks on
 * from where the last walk ended. Both rely on frames in ascending index order.
 */
#include "extensions/Studio/ActionTimeline/CCTimeLine.h"

#include <cstdint>

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCFrame.h"
#include "platform/CCCommon.h"
#include "cocoa/ccCreateIfInit.h"

namespace studio {
namespace timeline {

Timeline* Timeline::create()
{
    return lantern::ccCreateIfInit<Timeline>([&](Timeline* timeline) { return timeline->init(); });
}

Timeline::Timeline()
    : m_nCurrentKeyFrameIndex(0)
    , m_nFromIndex(0)
    , m_nToIndex(0)
    , m_nBetweenDuration(0)
    , m_nActionTag(0)
    , m_nLastFrameIndex(0)
    , m_bSearched(false)
    , m_bMovedBack(false)
    , m_bEnteringAgain(false)
{
}

Timeline::~Timeline()
{
    if (m_pFrames != nullptr)
    {
        lantern::CCObject* object = nullptr;
        // A frame held elsewhere outlives this list, so each is told that its timeline is gone.
        CCARRAY_FOREACH(m_pFrames, object)
        {
            // The list is the script's to write (getFrames): it may hold more than frames.
            if (Frame* frame = dynamic_cast<Frame*>(object))
                frame->setTimeline(nullptr);
        }
    }
    // Released, not deleted: a call on the list (a script's removeAllObjects that let go of this
    // timeline) may still hold it.
    m_pFrames.reset();
    m_pNode.reset();
}

bool Timeline::init()
{
    // A second init (a script's, on a timeline that its constructor initialised) keeps the list.
    if (m_pFrames == nullptr)
    {
        // A new array closes no ring.
        m_pFrames.adopt(this, lantern::ccNewIfInit<lantern::CCArray>([](lantern::CCArray* p) { return p->init(); }),
                        "Timeline::init");
    }
    return true;
}

void Timeline::gotoFrame(int frameIndex)
{
    // The searches look up position count - 1, which an empty list does not have.
    if (m_pFrames->count() == 0)
        return;
    binarySearchKeyFrame(frameIndex);
    apply(frameIndex);
}

void Timeline::stepToFrame(int frameIndex)
{
    if (m_pFrames->count() == 0)
        return;
    updateCurrentKeyFrame(frameIndex);
    apply(frameIndex);
}

void Timeline::addFrame(Frame* frame)
{
    if (frame == nullptr)
        return;
    m_pFrames->addObject(frame);
    frame->setTimeline(this);
}

void Timeline::insertFrame(Frame* frame, int index)
{
    // An index equal to the count is accepted and appends the frame.
    if (frame == nullptr || index < 0 || static_cast<unsigned int>(index) > m_pFrames->count())
    {
        lantern::CCLog("Timeline::insertFrame: no frame or position %d outside 0..%u", index, m_pFrames->count());
        return;
    }
    m_pFrames->insertObject(frame, static_cast<unsigned int>(index));
    frame->setTimeline(this);
}

void Timeline::removeFrame(Frame* frame)
{
    if (frame == nullptr || !m_pFrames->containsObject(frame))
        return;
    // Unlinked before the removal, which may drop the last reference to the frame.
    frame->setTimeline(nullptr);
    if (m_pCurrentKeyFrame.get() == frame)
        m_pCurrentKeyFrame.reset();
    m_pFrames->removeObject(frame);
}

void Timeline::setActionTimeline(ActionTimeline* action) { m_pActionTimeline = action; }

ActionTimeline* Timeline::getActionTimeline() const { return m_pActionTimeline.get(); }

void Timeline::setNode(lantern::CCNode* node)
{
    if (!m_pNode.set(this, node, "Timeline::setNode"))
        return;
    lantern::CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pFrames, object)
    {
        if (Frame* frame = dynamic_cast<Frame*>(object))
            frame->setNode(node);
    }
}

Timeline* Timeline::clone()
{
    Timeline* timeline = Timeline::create();
    timeline->m_nActionTag = m_nActionTag;
    lantern::CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pFrames, object)
    {
        if (Frame* frame = dynamic_cast<Frame*>(object))
            timeline->addFrame(frame->clone());
    }
    return timeline;
}

void Timeline::apply(int frameIndex)
{
    if (!m_pCurrentKeyFrame)
        return;
    // Stays 0 at or after the last key frame, where the interval is 0 and cannot be divided by.
    float percent = 0;
    if (m_nBetweenDuration != 0)
    {
        // Widened to 64 bits so that the subtraction cannot overflow. With the current key frame
        // at 10 and an interval of 20, index 15 gives 5 / 20 = 0.25. Before a first key frame at
        // 10 the start is 0 and the interval 10, so index 4 gives 0.4.
        const int64_t offset = static_cast<int64_t>(frameIndex) - m_nCurrentKeyFrameIndex;
        percent = static_cast<float>(offset) / static_cast<float>(m_nBetweenDuration);
    }
    m_pCurrentKeyFrame->apply(percent);
}

Frame* Timeline::frameAt(unsigned int position)
{
    Frame* frame = dynamic_cast<Frame*>(m_pFrames->objectAtIndex(position));
    if (!frame && !m_bStrangerLogged)
    {
        m_bStrangerLogged = true;
        lantern::CCLog("Timeline: the frame list holds an object that is not a frame; it is passed over");
    }
    return frame;
}

void Timeline::notePlayHead(int frameIndex)
{
    // The first search has nothing to compare with and is no move back. The flag stays up until
    // the next entry: after an entry at 10, searches at 18, 12 and 14 leave it true.
    if (m_bSearched && frameIndex < m_nLastFrameIndex)
        m_bMovedBack = true;
    m_nLastFrameIndex = frameIndex;
    m_bSearched = true;
}

void Timeline::enterKeyFrame(Frame* frame, Frame* next)
{
    // A new pass starts when the play head has moved back since the last entry.
    m_bEnteringAgain = frame == m_pCurrentKeyFrame.get() && !m_bMovedBack;
    // Cleared only after the test above has read it; moves back now count against this entry.
    m_bMovedBack = false;
    m_pCurrentKeyFrame = frame;
    // Entering may run callbacks that change the timeline: hold both frames meanwhile.
    {
        lantern::CCObjectHold holdFrame(frame);
        lantern::CCObjectHold holdNext(next);
        frame->onEnter(next);
    }
    m_bEnteringAgain = false;
}

Frame* Timeline::selectOutsideKeyFrames(unsigned int frameIndex)
{
    Frame* first = frameAt(0);
    Frame* last = frameAt(m_pFrames->count() - 1);
    if (!first || !last)
        return nullptr;
    if (frameIndex < first->getFrameIndex())
    {
        m_nCurrentKeyFrameIndex = 0;
        m_nBetweenDuration = static_cast<int>(first->getFrameIndex());
        return first;
    }
    if (frameIndex >= last->getFrameIndex())
    {
        m_nCurrentKeyFrameIndex = static_cast<int>(last->getFrameIndex());
        m_nBetweenDuration = 0;
        return last;
    }
    return nullptr;
}

void Timeline::binarySearchKeyFrame(int frameIndex)
{
    notePlayHead(frameIndex);
    const unsigned int count = m_pFrames->count();
    const unsigned int f = static_cast<unsigned int>(frameIndex);
    Frame* first = frameAt(0);
    if (!first || !frameAt(count - 1))
        return;
    // Read before selectOutsideKeyFrames overwrites the start index: it tells on which side of the
    // first key frame the previous search ended.
    const bool fromAtOrAfterFirst =
        static_cast<int64_t>(m_nCurrentKeyFrameIndex) >= static_cast<int64_t>(first->getFrameIndex());
    Frame* found = selectOutsideKeyFrames(f);
    Frame* next = found;
    // The first key frame is current both before its index and in its own interval, so comparing
    // pointers cannot show the crossing. With it at 10, a jump from 15 to 4 finds the old start 10
    // and enters it again; a further jump to 3 finds the start 0 and does not.
    bool reenter = f < first->getFrameIndex() && fromAtOrAfterFirst;
    if (found == nullptr)
    {
        int64_t low = 0;
        int64_t high = static_cast<int64_t>(count) - 1;
        int64_t target = -1;
        // With key frames at 0, 10, 20 and 30 and index 25, mid is first 1, whose interval 10 to
        // 20 ends too early; low becomes 2, and mid 2 holds 25 between 20 and 30.
        while (low <= high)
        {
            const int64_t mid = (low + high) / 2;
            Frame* atMid = frameAt(static_cast<unsigned int>(mid));
            const bool last = mid + 1 >= static_cast<int64_t>(count);
            Frame* afterMid = last ? atMid : frameAt(static_cast<unsigned int>(mid + 1));
            if (!atMid || !afterMid)
                return;
            const unsigned int at = atMid->getFrameIndex();
            if (!last && at <= f && f < afterMid->getFrameIndex())
            {
                target = mid;
                break;
            }
            if (at > f)
                high = mid - 1;
            else
                low = mid + 1;
        }
        if (target < 0)
            return;  // key frames out of order: no interval holds the index
        found = frameAt(static_cast<unsigned int>(target));
        next = frameAt(static_cast<unsigned int>(target + 1));
        // The opposite crossing, from before the first key frame into its interval, enters it
        // again too.
        if (target == 0 && !fromAtOrAfterFirst)
            reenter = true;
        m_nCurrentKeyFrameIndex = static_cast<int>(found->getFrameIndex());
        m_nBetweenDuration = static_cast<int>(next->getFrameIndex() - found->getFrameIndex());
    }

    // A jump within the current interval enters nothing; gotoFrame then just applies the new
    // share.
    if (reenter || found != m_pCurrentKeyFrame.get())
        enterKeyFrame(found, next);
}

void Timeline::updateCurrentKeyFrame(int frameIndex)
{
    notePlayHead(frameIndex);
    const int64_t start = m_nCurrentKeyFrameIndex;
    // Inside the current interval there is nothing to enter. At or after the last key frame the
    // interval is 0, so this test fails and each step enters that key frame again; isEnteringAgain
    // lets it tell such repeats apart.
    if (m_pCurrentKeyFrame && start <= frameIndex && frameIndex < start + m_nBetweenDuration)
        return;

    const unsigned int count = m_pFrames->count();
    const unsigned int f = static_cast<unsigned int>(frameIndex);
    if (!frameAt(0) || !frameAt(count - 1))
        return;
    Frame* found = selectOutsideKeyFrames(f);
    Frame* next = found;
    if (found == nullptr)
    {
        // Sorted key frames hold the interval within one turn; a turn bounds the walk for
        // frames put out of order by hand.
        if (m_nToIndex < 0 || static_cast<unsigned int>(m_nToIndex) >= count)
            m_nToIndex = 0;
        // Starts with the key frame that closed the last interval. With key frames at 0, 10 and 20
        // and m_nToIndex at 1, index 12 is found in the first round, between 10 and 20.
        for (unsigned int steps = 0; steps < count; ++steps)
        {
            m_nFromIndex = m_nToIndex;
            found = frameAt(static_cast<unsigned int>(m_nFromIndex));
            m_nToIndex = m_nFromIndex + 1;
            if (static_cast<unsigned int>(m_nToIndex) >= count)
                m_nToIndex = 0;
            next = frameAt(static_cast<unsigned int>(m_nToIndex));
            if (!found || !next)
                return;
            m_nCurrentKeyFrameIndex = static_cast<int>(found->getFrameIndex());
            // An exact hit counts even when the next key frame has the same index, where the range
            // test below would fail.
            if (f == found->getFrameIndex())
                break;
            if (!(f < found->getFrameIndex() || f >= next->getFrameIndex()))
                break;
        }
        m_nBetweenDuration = static_cast<int>(next->getFrameIndex() - found->getFrameIndex());
    }

    enterKeyFrame(found, next);
}

}  // namespace timeline
}  // namespace studio
