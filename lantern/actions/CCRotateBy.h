/*
 * A relative rotation over time, with separate X and Y angles. The deltas are set at init and
 * kept, while the start angles are taken anew at each start, so running the action again turns the
 * target further.
 */
#ifndef LANTERN_ACTIONS_CCROTATEBY_H
#define LANTERN_ACTIONS_CCROTATEBY_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Turns its target by an angle (degrees) from where it stands at start. */
class CCRotateBy : public CCActionInterval
{
public:
    CCRotateBy() : m_fAngleX(0), m_fStartAngleX(0), m_fAngleY(0), m_fStartAngleY(0) {}

    static CCRotateBy* create(float fDuration, float fDeltaAngle);
    static CCRotateBy* create(float fDuration, float fDeltaAngleX, float fDeltaAngleY);
    /* Uses the one angle for both X and Y. */
    bool initWithDuration(float fDuration, float fDeltaAngle);
    bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;

protected:
    float m_fAngleX;
    float m_fStartAngleX;
    float m_fAngleY;
    float m_fStartAngleY;
};

NS_CC_END

#endif
