/*
 * Writes a fixed anchor point to the bound node on entry; apply is not overridden, so nothing
 * moves between key frames, even with tweening on.
 */
#include "extensions/Studio/ActionTimeline/CCAnchorPointFrame.h"

#include "base_nodes/CCNode.h"

namespace studio {
namespace timeline {

AnchorPointFrame* AnchorPointFrame::create()
{
    AnchorPointFrame* frame = new AnchorPointFrame();
    frame->autorelease();
    return frame;
}

AnchorPointFrame::AnchorPointFrame()
    : m_tAnchorPoint(0.5f, 0.5f)
{
}

void AnchorPointFrame::onEnter(Frame* nextFrame)
{
    (void)nextFrame;
    if (m_pNode != nullptr)
        m_pNode->setAnchorPoint(m_tAnchorPoint);
}

// The node and timeline are not copied, so the clone must be bound before it has any effect.
Frame* AnchorPointFrame::clone()
{
    AnchorPointFrame* frame = AnchorPointFrame::create();
    frame->setAnchorPoint(m_tAnchorPoint);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
