/*
 * Turns a rotation key frame into an eased action: an absolute turn to its angle, or a relative
 * turn when a source rotation frame is given.
 */
#include "extensions/Studio/Action/ActionRotationFrame.h"

#include "actions/CCRotateBy.h"
#include "actions/CCRotateTo.h"

NS_CC_EXT_BEGIN

ActionRotationFrame::ActionRotationFrame() : m_fRotation(0)
{
    m_nFrameType = kKeyframeRotate;
}

ActionRotationFrame::~ActionRotationFrame()
{
}

CCActionInterval* ActionRotationFrame::getAction(float duration)
{
    return getEasingAction(CCRotateTo::create(duration, m_fRotation));
}

CCActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* srcFrame)
{
    ActionRotationFrame* src = dynamic_cast<ActionRotationFrame*>(srcFrame);
    if (src == nullptr)
        return getAction(duration);
    // From 350 to 10 degrees this turns by -340, the plain difference, not by the shorter 20.
    return getEasingAction(CCRotateBy::create(duration, m_fRotation - src->m_fRotation));
}

NS_CC_EXT_END
