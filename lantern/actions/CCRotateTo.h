/*
 * An absolute rotation over time, with X and Y handled separately. Init sets the destinations;
 * startWithTarget derives the start angles and differences that update reads.
 */
#ifndef LANTERN_ACTIONS_CCROTATETO_H
#define LANTERN_ACTIONS_CCROTATETO_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Turns its target to an absolute angle (degrees) the shortest way. */
class CCRotateTo : public CCActionInterval
{
public:
    CCRotateTo()
        : m_fDstAngleX(0), m_fStartAngleX(0), m_fDiffAngleX(0), m_fDstAngleY(0), m_fStartAngleY(0), m_fDiffAngleY(0)
    {
    }

    static CCRotateTo* create(float fDuration, float fDeltaAngle);
    static CCRotateTo* create(float fDuration, float fDeltaAngleX, float fDeltaAngleY);
    bool initWithDuration(float fDuration, float fDeltaAngle);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;
    /* Virtual, and the one-angle form calls it, so an override serves both. */
    virtual bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

protected:
    float m_fDstAngleX;
    float m_fStartAngleX;
    /* The signed turn still to make at start, in degrees; its sign gives the direction. */
    float m_fDiffAngleX;
    float m_fDstAngleY;
    float m_fStartAngleY;
    float m_fDiffAngleY;
};

NS_CC_END

#endif
