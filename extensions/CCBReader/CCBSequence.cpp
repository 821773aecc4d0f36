#include "extensions/CCBReader/CCBSequence.h"

NS_CC_EXT_BEGIN

CCBSequence::CCBSequence()
    : m_fDuration(0.0f), m_nSequenceId(0), m_nChainedSequenceId(0), m_pCallbackChannel(nullptr),
      m_pSoundChannel(nullptr)
{
}

CCBSequence::~CCBSequence()
{
    CC_SAFE_RELEASE(m_pCallbackChannel);
    CC_SAFE_RELEASE(m_pSoundChannel);
}

void CCBSequence::setCallbackChannel(CCBSequenceProperty* pChannel)
{
    CC_SAFE_RETAIN(pChannel);
    CC_SAFE_RELEASE(m_pCallbackChannel);
    m_pCallbackChannel = pChannel;
}

void CCBSequence::setSoundChannel(CCBSequenceProperty* pChannel)
{
    CC_SAFE_RETAIN(pChannel);
    CC_SAFE_RELEASE(m_pSoundChannel);
    m_pSoundChannel = pChannel;
}

NS_CC_EXT_END
