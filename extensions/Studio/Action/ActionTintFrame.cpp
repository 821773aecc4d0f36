/*
 * Turns a colour key frame into an eased action that tints the widget to the stored red, green and
 * blue.
 */
#include "extensions/Studio/Action/ActionTintFrame.h"

#include "actions/CCTintTo.h"

NS_CC_EXT_BEGIN

ActionTintFrame::ActionTintFrame()
{
    m_nFrameType = kKeyframeTint;
}

ActionTintFrame::~ActionTintFrame()
{
}

CCActionInterval* ActionTintFrame::getAction(float duration)
{
    return getEasingAction(CCTintTo::create(duration, m_tColor.r, m_tColor.g, m_tColor.b));
}

NS_CC_EXT_END
