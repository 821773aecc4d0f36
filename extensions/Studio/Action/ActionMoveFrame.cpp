/*
 * Builds the engine action for a position key frame: a CCMoveTo to the stored point, wrapped in
 * the frame's easing.
 */
#include "extensions/Studio/Action/ActionMoveFrame.h"

#include "actions/CCMoveTo.h"

NS_CC_EXT_BEGIN

ActionMoveFrame::ActionMoveFrame()
{
    m_nFrameType = kKeyframeMove;
}

ActionMoveFrame::~ActionMoveFrame()
{
}

CCActionInterval* ActionMoveFrame::getAction(float duration)
{
    return getEasingAction(CCMoveTo::create(duration, m_tPosition));
}

NS_CC_EXT_END
