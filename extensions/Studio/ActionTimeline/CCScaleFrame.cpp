/*
 * Holds the scale of one key: onEnter sets it and stores the differences to the next key, and
 * apply adds a share of them.
 */
#include "extensions/Studio/ActionTimeline/CCScaleFrame.h"

#include "base_nodes/CCNode.h"

namespace studio {
namespace timeline {

ScaleFrame* ScaleFrame::create()
{
    ScaleFrame* frame = new ScaleFrame();
    frame->autorelease();
    return frame;
}

ScaleFrame::ScaleFrame()
    : m_fScaleX(1)
    , m_fScaleY(1)
    , m_fBetweenScaleX(0)
    , m_fBetweenScaleY(0)
{
}

void ScaleFrame::onEnter(Frame* nextFrame)
{
    if (m_pNode == nullptr)
        return;
    m_pNode->setScaleX(m_fScaleX);
    m_pNode->setScaleY(m_fScaleY);
    if (m_bTween)
    {
        // Without a following scale frame both differences are 0 and the scale stays put.
        ScaleFrame* next = dynamic_cast<ScaleFrame*>(nextFrame);
        m_fBetweenScaleX = next != nullptr ? next->m_fScaleX - m_fScaleX : 0;
        m_fBetweenScaleY = next != nullptr ? next->m_fScaleY - m_fScaleY : 0;
    }
}

void ScaleFrame::apply(float percent)
{
    // One differing axis is enough to write both; X from 1 to 2 at percent 0.5 gives 1.5.
    if (m_bTween && (m_fBetweenScaleX != 0 || m_fBetweenScaleY != 0) && m_pNode != nullptr)
    {
        m_pNode->setScaleX(m_fScaleX + m_fBetweenScaleX * percent);
        m_pNode->setScaleY(m_fScaleY + m_fBetweenScaleY * percent);
    }
}

Frame* ScaleFrame::clone()
{
    // The differences are not copied here; onEnter computes them.
    ScaleFrame* frame = ScaleFrame::create();
    frame->setScaleX(m_fScaleX);
    frame->setScaleY(m_fScaleY);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
