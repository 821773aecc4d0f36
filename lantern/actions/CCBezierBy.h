#ifndef LANTERN_ACTIONS_CCBEZIERBY_H
#define LANTERN_ACTIONS_CCBEZIERBY_H

#include "actions/CCActionInterval.h"
#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

/** A cubic Bezier curve: its end and its two control points. */
typedef struct _ccBezierConfig
{
    CCPoint endPosition;
    CCPoint controlPoint_1;
    CCPoint controlPoint_2;
} ccBezierConfig;

/** Moves its target along a cubic Bezier curve relative to its start; stacks with other moves. */
class CCBezierBy : public CCActionInterval
{
public:
    static CCBezierBy* create(float t, const ccBezierConfig& c);
    bool initWithDuration(float t, const ccBezierConfig& c);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;
    /** The same curve run backwards, relative to its end (for a bezier-to, the curve of its last
     *  start). */
    virtual CCActionInterval* reverse() override;

protected:
    ccBezierConfig m_sConfig;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

NS_CC_END

#endif
