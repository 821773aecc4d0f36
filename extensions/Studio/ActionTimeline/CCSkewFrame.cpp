/*
 * Holds the skew of one key: onEnter sets it and has computeBetween store the differences to the
 * next key, from which apply derives the values in between.
 */
#include "extensions/Studio/ActionTimeline/CCSkewFrame.h"

#include "base_nodes/CCNode.h"

namespace studio {
namespace timeline {

SkewFrame* SkewFrame::create()
{
    SkewFrame* frame = new SkewFrame();
    frame->autorelease();
    return frame;
}

SkewFrame::SkewFrame()
    : m_fSkewX(0)
    , m_fSkewY(0)
    , m_fBetweenSkewX(0)
    , m_fBetweenSkewY(0)
{
}

void SkewFrame::onEnter(Frame* nextFrame)
{
    if (m_pNode == nullptr)
        return;
    m_pNode->setSkewX(m_fSkewX);
    m_pNode->setSkewY(m_fSkewY);
    if (m_bTween)
        computeBetween(nextFrame);
}

void SkewFrame::apply(float percent)
{
    // Differences left from an earlier entry are ignored once tweening is off.
    if (m_bTween && (m_fBetweenSkewX != 0 || m_fBetweenSkewY != 0) && m_pNode != nullptr)
    {
        m_pNode->setSkewX(m_fSkewX + percent * m_fBetweenSkewX);
        m_pNode->setSkewY(m_fSkewY + percent * m_fBetweenSkewY);
    }
}

Frame* SkewFrame::clone()
{
    SkewFrame* frame = SkewFrame::create();
    frame->setSkewX(m_fSkewX);
    frame->setSkewY(m_fSkewY);
    frame->cloneProperty(this);
    return frame;
}

// Shared with RotationSkewFrame, which passes the cast too, so either type can follow the other.
// Skew X from 10 to 4 gives -6, and percent 0.5 then gives 7.
void SkewFrame::computeBetween(Frame* nextFrame)
{
    SkewFrame* next = dynamic_cast<SkewFrame*>(nextFrame);
    m_fBetweenSkewX = next != nullptr ? next->m_fSkewX - m_fSkewX : 0;
    m_fBetweenSkewY = next != nullptr ? next->m_fSkewY - m_fSkewY : 0;
}

}  // namespace timeline
}  // namespace studio
