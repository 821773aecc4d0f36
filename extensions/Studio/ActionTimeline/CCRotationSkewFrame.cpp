/*
 * Reuses the skew frame's two values and differences but writes them to the node's rotation X and
 * Y, in onEnter at the key itself and in apply between keys.
 */
#include "extensions/Studio/ActionTimeline/CCRotationSkewFrame.h"

#include "base_nodes/CCNode.h"

namespace studio {
namespace timeline {

RotationSkewFrame* RotationSkewFrame::create()
{
    RotationSkewFrame* frame = new RotationSkewFrame();
    frame->autorelease();
    return frame;
}

// The base constructor already sets the values and differences to 0.
RotationSkewFrame::RotationSkewFrame()
{
}

void RotationSkewFrame::onEnter(Frame* nextFrame)
{
    if (m_pNode == nullptr)
        return;
    m_pNode->setRotationX(m_fSkewX);
    m_pNode->setRotationY(m_fSkewY);
    if (m_bTween)
        computeBetween(nextFrame);
}

void RotationSkewFrame::apply(float percent)
{
    if (m_bTween && (m_fBetweenSkewX != 0 || m_fBetweenSkewY != 0) && m_pNode != nullptr)
    {
        m_pNode->setRotationX(m_fSkewX + percent * m_fBetweenSkewX);
        m_pNode->setRotationY(m_fSkewY + percent * m_fBetweenSkewY);
    }
}

Frame* RotationSkewFrame::clone()
{
    // Has to create this type; a SkewFrame copy would skew the node instead.
    RotationSkewFrame* frame = RotationSkewFrame::create();
    frame->setSkewX(m_fSkewX);
    frame->setSkewY(m_fSkewY);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
