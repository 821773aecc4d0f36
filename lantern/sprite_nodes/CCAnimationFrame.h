#ifndef LANTERN_SPRITE_NODES_CCANIMATIONFRAME_H
#define LANTERN_SPRITE_NODES_CCANIMATIONFRAME_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCDictionary;
class CCSpriteFrame;

/** One frame of a frame animation: a sprite frame shown for a number of delay units, with
 *  optional user info. */
class CCAnimationFrame : public CCObject
{
public:
    CCAnimationFrame();
    virtual ~CCAnimationFrame();

    bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo);

    virtual CCSpriteFrame* getSpriteFrame() { return m_pSpriteFrame; }
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual float getDelayUnits() { return m_fDelayUnits; }
    virtual void setDelayUnits(float delayUnits) { m_fDelayUnits = delayUnits; }
    virtual CCDictionary* getUserInfo() { return m_pUserInfo; }
    virtual void setUserInfo(CCDictionary* userInfo);

    /** Deep: the copy has its own sprite frame and user info. */
    virtual CCObject* copyWithZone(CCZone* pZone);

private:
    CCOwned<CCSpriteFrame> m_pSpriteFrame{this};
    float m_fDelayUnits;
    CCOwned<CCDictionary> m_pUserInfo{this};
};

NS_CC_END

#endif
