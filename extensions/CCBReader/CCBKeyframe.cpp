/*
 * Starts a keyframe with zero time and easing, and stores its value through CCOwned.
 */
#include "extensions/CCBReader/CCBKeyframe.h"

NS_CC_EXT_BEGIN

CCBKeyframe::CCBKeyframe() : m_fTime(0.0f), m_nEasingType(0), m_fEasingOpt(0.0f) {}

CCBKeyframe::~CCBKeyframe() {}

void CCBKeyframe::setValue(CCObject* pValue)
{
    m_pValue.set(this, pValue, "CCBKeyframe::setValue");
}

NS_CC_EXT_END
