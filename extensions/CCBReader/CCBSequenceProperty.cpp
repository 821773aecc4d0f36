#include "extensions/CCBReader/CCBSequenceProperty.h"

NS_CC_EXT_BEGIN

CCBSequenceProperty::CCBSequenceProperty() : m_nType(0), m_pKeyframes(nullptr)
{
    init();
}

CCBSequenceProperty::~CCBSequenceProperty()
{
    CC_SAFE_RELEASE(m_pKeyframes);
}

bool CCBSequenceProperty::init()
{
    CC_SAFE_RELEASE(m_pKeyframes);
    m_pKeyframes = new CCArray();
    m_pKeyframes->init();
    return true;
}

NS_CC_EXT_END
