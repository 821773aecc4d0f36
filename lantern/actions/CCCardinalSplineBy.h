#ifndef LANTERN_ACTIONS_CCCARDINALSPLINEBY_H
#define LANTERN_ACTIONS_CCCARDINALSPLINEBY_H

#include "actions/CCCardinalSplineTo.h"

NS_CC_BEGIN

/** A cardinal spline whose control points are offsets from the target's position at start. */
class CCCardinalSplineBy : public CCCardinalSplineTo
{
public:
    CCCardinalSplineBy() {}

    static CCCardinalSplineBy* create(float duration, CCPointArray* points, float tension);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    /** The same path run backwards from its end, as offsets again. */
    virtual CCActionInterval* reverse() override;
    virtual void updatePosition(CCPoint& newPos) override;

protected:
    CCPoint m_startPosition;
};

NS_CC_END

#endif
