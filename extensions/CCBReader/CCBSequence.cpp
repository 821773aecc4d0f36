/*
 * Starts a sequence with zero duration and ids, and routes both channel setters through the owning
 * pointer's set, passing the sequence itself as owner.
 */
#include "extensions/CCBReader/CCBSequence.h"

NS_CC_EXT_BEGIN

CCBSequence::CCBSequence() : m_fDuration(0.0f), m_nSequenceId(0), m_nChainedSequenceId(0) {}

CCBSequence::~CCBSequence() {}

void CCBSequence::setCallbackChannel(CCBSequenceProperty* pChannel)
{
    m_pCallbackChannel.set(this, pChannel, "CCBSequence::setCallbackChannel");
}

void CCBSequence::setSoundChannel(CCBSequenceProperty* pChannel)
{
    m_pSoundChannel.set(this, pChannel, "CCBSequence::setSoundChannel");
}

NS_CC_EXT_END
