#include "extensions/CCBReader/CCBKeyframe.h"

NS_CC_EXT_BEGIN

CCBKeyframe::CCBKeyframe() : m_pValue(nullptr), m_fTime(0.0f), m_nEasingType(0), m_fEasingOpt(0.0f) {}

CCBKeyframe::~CCBKeyframe()
{
    CC_SAFE_RELEASE(m_pValue);
}

void CCBKeyframe::setValue(CCObject* pValue)
{
    CC_SAFE_RETAIN(pValue);
    CC_SAFE_RELEASE(m_pValue);
    m_pValue = pValue;
}

NS_CC_EXT_END
