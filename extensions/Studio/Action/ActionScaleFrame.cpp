/*
 * Turns a scale key frame into an eased action that brings the widget to the stored horizontal and
 * vertical scales.
 */
#include "extensions/Studio/Action/ActionScaleFrame.h"

#include "actions/CCScaleTo.h"

NS_CC_EXT_BEGIN

ActionScaleFrame::ActionScaleFrame() : m_fScaleX(1), m_fScaleY(1)
{
    m_nFrameType = kKeyframeScale;
}

ActionScaleFrame::~ActionScaleFrame()
{
}

CCActionInterval* ActionScaleFrame::getAction(float duration)
{
    return getEasingAction(CCScaleTo::create(duration, m_fScaleX, m_fScaleY));
}

NS_CC_EXT_END
