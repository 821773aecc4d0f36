#ifndef LANTERN_ACTIONS_CCMOVEBY_H
#define LANTERN_ACTIONS_CCMOVEBY_H

#include "actions/CCActionInterval.h"
#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

/** Moves its target by a delta. Moves stack: each update first takes over whatever moved the
 *  node since the previous one. */
class CCMoveBy : public CCActionInterval
{
public:
    static CCMoveBy* create(float duration, const CCPoint& deltaPosition);
    bool initWithDuration(float duration, const CCPoint& deltaPosition);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;
    /** A move by the opposite delta (for a move-to, the delta of its last start). */
    virtual CCActionInterval* reverse() override;

protected:
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

NS_CC_END

#endif
