#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCFRAME_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCWeakRef.h"

namespace lantern {
class CCNode;
}

namespace studio {
namespace timeline {

class Timeline;

/**
 * A key frame of a timeline. Entering it writes its values to the node (and, when tweened,
 * works out the difference to the next key frame); `apply` moves the node linearly between
 * the two. The frame retains the node it drives.
 */
class Frame : public lantern::CCObject
{
public:
    Frame();
    virtual ~Frame();

    virtual void setFrameIndex(unsigned int frameIndex) { m_uFrameIndex = frameIndex; }
    virtual unsigned int getFrameIndex() const { return m_uFrameIndex; }
    virtual void setTimeline(Timeline* timeline);
    virtual Timeline* getTimeline() const;
    virtual void setNode(lantern::CCNode* node);
    virtual lantern::CCNode* getNode() const { return m_pNode; }
    virtual void setTween(bool tween) { m_bTween = tween; }
    virtual bool isTween() const { return m_bTween; }

    /** Called when this frame becomes the current key frame; `nextFrame` is the key frame
     *  after it, or this frame when there is none to move towards. */
    virtual void onEnter(Frame* nextFrame) = 0;
    /** The fraction of the way to the next key frame, from 0 up to 1. */
    virtual void apply(float percent);
    /** A new autoreleased frame of the same kind and values, bound to nothing. */
    virtual Frame* clone() = 0;
    /** Hands this frame to the frame-event callback of the owning action timeline. */
    virtual void emitEvent();

protected:
    /** Copies the frame index and the tween flag of `frame`. */
    void cloneProperty(Frame* frame);

    unsigned int m_uFrameIndex;
    bool m_bTween;
    // Weak: the timeline holds its frames; a script may take a frame out of its list.
    lantern::CCWeakRef<Timeline> m_pTimeline;
    lantern::CCOwned<lantern::CCNode> m_pNode{this};
};

}  // namespace timeline
}  // namespace studio

#endif
