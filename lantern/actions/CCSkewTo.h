/*
 * Declares an interval action that turns absolute skew angles into a start and a delta for each
 * axis, which update then applies. The state is protected because CCSkewBy shares it.
 */
#ifndef LANTERN_ACTIONS_CCSKEWTO_H
#define LANTERN_ACTIONS_CCSKEWTO_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Skews its target to absolute angles (degrees) the shortest way. */
class CCSkewTo : public CCActionInterval
{
public:
    CCSkewTo()
        : m_fSkewX(0), m_fSkewY(0), m_fStartSkewX(0), m_fStartSkewY(0), m_fEndSkewX(0), m_fEndSkewY(0), m_fDeltaX(0),
          m_fDeltaY(0)
    {
    }

    /** Null when the init fails. */
    static CCSkewTo* create(float t, float sx, float sy);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;
    virtual bool initWithDuration(float t, float sx, float sy);

protected:
    /* CCSkewBy keeps its requested change in this pair, since its start overwrites the end angles. */
    float m_fSkewX;
    float m_fSkewY;
    float m_fStartSkewX;
    float m_fStartSkewY;
    float m_fEndSkewX;
    float m_fEndSkewY;
    float m_fDeltaX;
    float m_fDeltaY;
};

NS_CC_END

#endif
