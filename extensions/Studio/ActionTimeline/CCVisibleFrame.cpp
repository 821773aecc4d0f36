/*
 * Sets the bound node's visible flag when the key frame is entered.
 */
#include "extensions/Studio/ActionTimeline/CCVisibleFrame.h"

#include "base_nodes/CCNode.h"

namespace studio {
namespace timeline {

VisibleFrame* VisibleFrame::create()
{
    VisibleFrame* frame = new VisibleFrame();
    frame->autorelease();
    return frame;
}

// A new frame shows the node unless setVisible says otherwise.
VisibleFrame::VisibleFrame()
    : m_bVisible(true)
{
}

void VisibleFrame::onEnter(Frame* nextFrame)
{
    (void)nextFrame;
    // A frame entered before it is bound to a node does nothing.
    if (m_pNode != nullptr)
        m_pNode->setVisible(m_bVisible);
}

Frame* VisibleFrame::clone()
{
    VisibleFrame* frame = VisibleFrame::create();
    frame->setVisible(m_bVisible);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
