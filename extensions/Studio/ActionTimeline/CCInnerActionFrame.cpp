/*
 * Carries the play mode and start frame of a nested animation as plain data for others to read
 * through the getters.
 */
#include "extensions/Studio/ActionTimeline/CCInnerActionFrame.h"

namespace studio {
namespace timeline {

InnerActionFrame* InnerActionFrame::create()
{
    InnerActionFrame* frame = new InnerActionFrame();
    frame->autorelease();
    return frame;
}

InnerActionFrame::InnerActionFrame()
    : m_eInnerActionType(kInnerActionLoop)
    , m_nStartFrameIndex(0)
{
}

void InnerActionFrame::onEnter(Frame* nextFrame)
{
    (void)nextFrame;
}

// Copies mode and start frame here, and leaves index and tween flag to cloneProperty.
Frame* InnerActionFrame::clone()
{
    InnerActionFrame* frame = InnerActionFrame::create();
    frame->setInnerActionType(m_eInnerActionType);
    frame->setStartFrameIndex(m_nStartFrameIndex);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
