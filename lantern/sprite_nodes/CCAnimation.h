#ifndef LANTERN_SPRITE_NODES_CCANIMATION_H
#define LANTERN_SPRITE_NODES_CCANIMATION_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCArray;
class CCSpriteFrame;
class CCTexture2D;

/** A list of animation frames with the seconds per delay unit, a loop count and whether the
 *  original frame comes back at the end. */
class CCAnimation : public CCObject
{
public:
    CCAnimation();
    virtual ~CCAnimation();

    static CCAnimation* create();
    static CCAnimation* createWithSpriteFrames(CCArray* spriteFrames, float delay = 0.0f);
    static CCAnimation* create(CCArray* animationFrames, float delayPerUnit, unsigned int loops);
    static CCAnimation* create(CCArray* animationFrames, float delayPerUnit);

    bool init();
    bool initWithSpriteFrames(CCArray* spriteFrames, float delay = 0.0f);
    /** Holds copies of the given frames. */
    bool initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(CCSpriteFrame* frame);
    void addSpriteFrameWithFileName(const char* filename);
    void addSpriteFrameWithTexture(CCTexture2D* texture, const CCRect& rect);

    virtual float getTotalDelayUnits() { return m_fTotalDelayUnits; }
    virtual float getDelayPerUnit() { return m_fDelayPerUnit; }
    virtual void setDelayPerUnit(float delayPerUnit) { m_fDelayPerUnit = delayPerUnit; }
    /** Seconds: total delay units times delay per unit. */
    virtual float getDuration();
    virtual CCArray* getFrames() { return m_pFrames; }
    virtual void setFrames(CCArray* frames);
    virtual bool getRestoreOriginalFrame() { return m_bRestoreOriginalFrame; }
    virtual void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    virtual unsigned int getLoops() { return m_uLoops; }
    virtual void setLoops(unsigned int loops) { m_uLoops = loops; }

    virtual CCObject* copyWithZone(CCZone* pZone);

private:
    float m_fTotalDelayUnits;
    float m_fDelayPerUnit;
    CCOwned<CCArray> m_pFrames{this};
    bool m_bRestoreOriginalFrame;
    unsigned int m_uLoops;
};

NS_CC_END

#endif
