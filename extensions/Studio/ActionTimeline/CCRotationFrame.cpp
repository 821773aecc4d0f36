/*
 * Holds the rotation of one key: onEnter sets it and works out the difference to the next key,
 * which apply then adds in proportion to percent.
 */
#include "extensions/Studio/ActionTimeline/CCRotationFrame.h"

#include "base_nodes/CCNode.h"

namespace studio {
namespace timeline {

RotationFrame* RotationFrame::create()
{
    RotationFrame* frame = new RotationFrame();
    frame->autorelease();
    return frame;
}

RotationFrame::RotationFrame()
    : m_fRotation(0)
    , m_fBetweenRotation(0)
{
}

void RotationFrame::onEnter(Frame* nextFrame)
{
    if (m_pNode == nullptr)
        return;
    m_pNode->setRotation(m_fRotation);
    if (m_bTween)
    {
        // Plain subtraction, with no wrapping at a full turn: 350 to 10 gives -340, so percent 0.5
        // gives 180.
        RotationFrame* next = dynamic_cast<RotationFrame*>(nextFrame);
        m_fBetweenRotation = next != nullptr ? next->m_fRotation - m_fRotation : 0;
    }
}

void RotationFrame::apply(float percent)
{
    if (m_bTween && m_fBetweenRotation != 0 && m_pNode != nullptr)
        m_pNode->setRotation(m_fRotation + percent * m_fBetweenRotation);
}

Frame* RotationFrame::clone()
{
    RotationFrame* frame = RotationFrame::create();
    frame->setRotation(m_fRotation);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
