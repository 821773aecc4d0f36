/*
 * Plain record of one timeline, filled through setters and read back through getters. The sequence
 * holds its two channels in owning pointers bound to itself, while the sequence chained after it
 * is held as a number, not a pointer. Nothing here checks that number against existing sequences.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBSEQUENCE_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBSEQUENCE_H

#include <string>

#include "base_nodes/CCOwned.h"
#include "extensions/CCBReader/CCBSequenceProperty.h"

NS_CC_EXT_BEGIN

/** A timeline of a document: duration, name, id, the sequence chained after it, and the
 *  keyframes that fire callbacks and play sounds. */
class CCBSequence : public CCObject
{
public:
    CCBSequence();
    virtual ~CCBSequence();

    float getDuration() const { return m_fDuration; }
    void setDuration(float fDuration) { m_fDuration = fDuration; }

    /* The pointer is into the stored string, so a later setName may invalidate it; copy the text
       to keep it. */
    const char* getName() const { return m_sName.c_str(); }
    /* A null name is stored as an empty string, so getName never returns null. */
    void setName(const char* pName) { m_sName = pName ? pName : ""; }

    int getSequenceId() const { return m_nSequenceId; }
    void setSequenceId(int nId) { m_nSequenceId = nId; }

    int getChainedSequenceId() const { return m_nChainedSequenceId; }
    void setChainedSequenceId(int nId) { m_nChainedSequenceId = nId; }

    CCBSequenceProperty* getCallbackChannel() const { return m_pCallbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* pChannel);

    CCBSequenceProperty* getSoundChannel() const { return m_pSoundChannel; }
    void setSoundChannel(CCBSequenceProperty* pChannel);

private:
    float m_fDuration;
    std::string m_sName;
    int m_nSequenceId;
    int m_nChainedSequenceId;
    CCOwned<CCBSequenceProperty> m_pCallbackChannel{this};
    CCOwned<CCBSequenceProperty> m_pSoundChannel{this};
};

NS_CC_EXT_END

#endif
