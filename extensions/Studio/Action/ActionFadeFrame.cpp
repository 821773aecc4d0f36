/*
 * Turns the stored opacity, 255 until set, into a fade of the given duration, wrapped in the
 * frame's easing.
 */
#include "extensions/Studio/Action/ActionFadeFrame.h"

#include "actions/ActionHelpers.h"
#include "actions/CCFadeTo.h"

NS_CC_EXT_BEGIN

ActionFadeFrame::ActionFadeFrame() : m_fOpacity(255)
{
    m_nFrameType = kKeyframeFade;
}

ActionFadeFrame::~ActionFadeFrame()
{
}

CCActionInterval* ActionFadeFrame::getAction(float duration)
{
    return getEasingAction(CCFadeTo::create(duration, ccTruncateToByte(m_fOpacity)));
}

NS_CC_EXT_END
