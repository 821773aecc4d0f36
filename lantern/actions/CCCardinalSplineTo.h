#ifndef LANTERN_ACTIONS_CCCARDINALSPLINETO_H
#define LANTERN_ACTIONS_CCCARDINALSPLINETO_H

#include "actions/ActionHelpers.h"
#include "actions/CCActionInterval.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

class CCPointArray;

/** The cardinal-spline point between p1 (t = 0) and p2 (t = 1), with p0 and p3 as the outer
 *  control points. */
CCPoint ccCardinalSplineAt(const CCPoint& p0, const CCPoint& p1, const CCPoint& p2, const CCPoint& p3,
                           float tension, float t);

/** Moves its target along a cardinal spline through absolute control points. Movements made by
 *  others while it runs are accumulated and added to the spline position. */
class CCCardinalSplineTo : public CCActionInterval
{
public:
    CCCardinalSplineTo();
    virtual ~CCCardinalSplineTo();

    static CCCardinalSplineTo* create(float duration, CCPointArray* points, float tension);
    /** Fails (reported) without a point. The array is shared, not copied. */
    bool initWithDuration(float duration, CCPointArray* points, float tension);

    CCPointArray* getPoints() { return m_pPoints; }
    void setPoints(CCPointArray* points);
    float getTension() const { return m_fTension; }

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    /** A single point holds the node on that point for every t. */
    virtual void update(float time) override;
    /** The same curve through the points in reverse order. */
    virtual CCActionInterval* reverse() override;
    /** Places the target at a spline position. */
    virtual void updatePosition(CCPoint& newPos);

protected:
    /** A copy of this action as a T, with the same duration, shared points and tension. */
    template <typename T>
    CCObject* copyAs(CCZone* pZone)
    {
        ActionCopy<T> copy(pZone);
        CCActionInterval::copyWithZone(copy.zone());
        copy->CCCardinalSplineTo::initWithDuration(m_fDuration, m_pPoints, m_fTension);
        return copy.get();
    }

    CCOwned<CCPointArray> m_pPoints{this};
    float m_fDeltaT;
    float m_fTension;
    CCPoint m_previousPosition;
    CCPoint m_accumulatedDiff;
};

NS_CC_END

#endif
