#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCTIMELINE_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCTIMELINE_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCWeakRef.h"

namespace lantern {
class CCArray;
class CCNode;
}  // namespace lantern

namespace studio {
namespace timeline {

class ActionTimeline;
class Frame;

/**
 * The key frames of one property group of one node, in ascending order of frame index, and
 * the action tag naming that node. `gotoFrame` jumps (a binary search); `stepToFrame` plays
 * forward (a search that resumes after the key frame it found last). Frame indexes are
 * compared with the key frames' as unsigned numbers, so a negative index selects the last
 * key frame. The timeline retains the node it is bound to.
 *
 * The frame list is the timeline's own (getFrames), which a script may write: every walk of
 * it passes over an object that is not a frame (logged once), and a search that meets one
 * changes nothing.
 */
class Timeline : public lantern::CCObject
{
public:
    static Timeline* create();

    Timeline();
    virtual ~Timeline();

    virtual bool init();

    virtual void gotoFrame(int frameIndex);
    virtual void stepToFrame(int frameIndex);

    virtual lantern::CCArray* getFrames() const { return m_pFrames; }
    virtual void addFrame(Frame* frame);
    virtual void insertFrame(Frame* frame, int index);
    virtual void removeFrame(Frame* frame);

    virtual void setActionTag(int tag) { m_nActionTag = tag; }
    virtual int getActionTag() const { return m_nActionTag; }

    /** Binds the timeline and every frame to the node. */
    virtual void setNode(lantern::CCNode* node);
    virtual lantern::CCNode* getNode() const { return m_pNode; }

    virtual void setActionTimeline(ActionTimeline* action);
    virtual ActionTimeline* getActionTimeline() const;

    /** A new timeline of the same tag holding clones of the frames; unbound. */
    virtual Timeline* clone();

    /** True while the current key frame is entered again within the same pass of the play
     *  head: it was already current and the play head has not moved back since it was
     *  entered. */
    bool isEnteringAgain() const { return m_bEnteringAgain; }

protected:
    virtual void apply(int frameIndex);
    virtual void binarySearchKeyFrame(int frameIndex);
    virtual void updateCurrentKeyFrame(int frameIndex);

    /** Keeps the frame index of a search, noting a move back. */
    void notePlayHead(int frameIndex);
    /** Makes `frame` the current key frame and enters it with `next` as its successor. */
    void enterKeyFrame(Frame* frame, Frame* next);
    /** The frame at the position; null for an object that is not a frame. */
    Frame* frameAt(unsigned int position);
    /** Before the first key frame: the first, with the interval from 0 to it; at or after the
     *  last: the last, with an interval of 0. Null between them; nothing changes then. */
    Frame* selectOutsideKeyFrames(unsigned int frameIndex);

    lantern::CCOwned<lantern::CCArray> m_pFrames{this};
    // Weak: the list holds the frames, and a script may take one out of it.
    lantern::CCWeakRef<Frame> m_pCurrentKeyFrame;
    int m_nCurrentKeyFrameIndex;
    int m_nFromIndex;
    int m_nToIndex;
    int m_nBetweenDuration;
    int m_nActionTag;
    // Weak: the action holds its timelines; a script may set one it does not hold.
    lantern::CCWeakRef<ActionTimeline> m_pActionTimeline;
    lantern::CCOwned<lantern::CCNode> m_pNode{this};
    /** The frame index of the last search, once there was one. */
    int m_nLastFrameIndex;
    bool m_bSearched;
    /** The play head moved back since the current key frame was entered. */
    bool m_bMovedBack;
    bool m_bEnteringAgain;
    bool m_bStrangerLogged = false;
};

}  // namespace timeline
}  // namespace studio

#endif
