/*
 * Holds the position of one key: onEnter puts the node there and measures the way to the next key,
 * then apply moves the node along a share of it.
 */
#include "extensions/Studio/ActionTimeline/CCPositionFrame.h"

#include "base_nodes/CCNode.h"

namespace studio {
namespace timeline {

PositionFrame* PositionFrame::create()
{
    PositionFrame* frame = new PositionFrame();
    frame->autorelease();
    return frame;
}

PositionFrame::PositionFrame()
    : m_tPosition(0, 0)
    , m_fBetweenX(0)
    , m_fBetweenY(0)
{
}

void PositionFrame::onEnter(Frame* nextFrame)
{
    if (m_pNode == nullptr)
        return;
    m_pNode->setPosition(m_tPosition);
    if (m_bTween)
    {
        // A null next frame or one of another type gives 0, so apply leaves the node alone.
        PositionFrame* next = dynamic_cast<PositionFrame*>(nextFrame);
        m_fBetweenX = next != nullptr ? next->m_tPosition.x - m_tPosition.x : 0;
        m_fBetweenY = next != nullptr ? next->m_tPosition.y - m_tPosition.y : 0;
    }
}

void PositionFrame::apply(float percent)
{
    // From x 10 to 30 the difference is 20, and percent 0.25 gives 15.
    if (m_bTween && (m_fBetweenX != 0 || m_fBetweenY != 0) && m_pNode != nullptr)
        m_pNode->setPosition(lantern::CCPoint(m_tPosition.x + m_fBetweenX * percent, m_tPosition.y + m_fBetweenY * percent));
}

Frame* PositionFrame::clone()
{
    PositionFrame* frame = PositionFrame::create();
    frame->setPosition(m_tPosition);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
