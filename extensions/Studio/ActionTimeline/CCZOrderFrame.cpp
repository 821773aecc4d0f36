/*
 * Gives the bound node a stored z order when the key frame is entered.
 */
#include "extensions/Studio/ActionTimeline/CCZOrderFrame.h"

#include "base_nodes/CCNode.h"

namespace studio {
namespace timeline {

ZOrderFrame* ZOrderFrame::create()
{
    ZOrderFrame* frame = new ZOrderFrame();
    frame->autorelease();
    return frame;
}

// A new frame puts the node at z order 0 until setZOrder changes it.
ZOrderFrame::ZOrderFrame()
    : m_nZOrder(0)
{
}

void ZOrderFrame::onEnter(Frame* nextFrame)
{
    (void)nextFrame;
    // Without a bound node the entry does nothing.
    if (m_pNode != nullptr)
        m_pNode->setZOrder(m_nZOrder);
}

Frame* ZOrderFrame::clone()
{
    ZOrderFrame* frame = ZOrderFrame::create();
    frame->setZOrder(m_nZOrder);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
