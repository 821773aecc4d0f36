#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCINNERACTIONFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCINNERACTIONFRAME_H

#include "extensions/Studio/ActionTimeline/CCFrame.h"

namespace studio {
namespace timeline {

/** How the nested animation of a node plays; files may hold other values, which are kept. */
enum InnerActionType : int
{
    kInnerActionLoop = 0,
    kInnerActionNoLoop = 1,
    kInnerActionSingleFrame = 2,
};

/** Names how a nested animation plays; it is loaded and cloned, and entering it changes nothing. */
class InnerActionFrame : public Frame
{
public:
    static InnerActionFrame* create();

    InnerActionFrame();

    virtual void onEnter(Frame* nextFrame) override;
    virtual Frame* clone() override;

    void setInnerActionType(InnerActionType type) { m_eInnerActionType = type; }
    InnerActionType getInnerActionType() const { return m_eInnerActionType; }
    void setStartFrameIndex(int frameIndex) { m_nStartFrameIndex = frameIndex; }
    int getStartFrameIndex() const { return m_nStartFrameIndex; }

protected:
    InnerActionType m_eInnerActionType;
    int m_nStartFrameIndex;
};

}  // namespace timeline
}  // namespace studio

#endif
