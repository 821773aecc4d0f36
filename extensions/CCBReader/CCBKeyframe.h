/*
 * Holds the time, value and easing of one keyframe; CCBReader fills it through the setters while
 * it reads a document, then adds it to the keyframes of a CCBSequenceProperty.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBKEYFRAME_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBKEYFRAME_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"

NS_CC_EXT_BEGIN

/** One keyframe of an animated property or of a sequence's callback or sound channel. */
class CCBKeyframe : public CCObject
{
public:
    CCBKeyframe();
    virtual ~CCBKeyframe();

    /* Null for a property type that CCBReader reads no value for, or when a sprite frame did not
       load. */
    CCObject* getValue() const { return m_pValue; }
    void setValue(CCObject* pValue);

    float getTime() const { return m_fTime; }
    void setTime(float fTime) { m_fTime = fTime; }

    int getEasingType() const { return m_nEasingType; }
    void setEasingType(int nEasingType) { m_nEasingType = nEasingType; }

    float getEasingOpt() const { return m_fEasingOpt; }
    void setEasingOpt(float fEasingOpt) { m_fEasingOpt = fEasingOpt; }

private:
    CCOwned<CCObject> m_pValue{this};
    float m_fTime;
    int m_nEasingType;
    float m_fEasingOpt;
};

NS_CC_EXT_END

#endif
