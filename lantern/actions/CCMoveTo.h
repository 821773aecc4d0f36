#ifndef LANTERN_ACTIONS_CCMOVETO_H
#define LANTERN_ACTIONS_CCMOVETO_H

#include "actions/CCMoveBy.h"

NS_CC_BEGIN

/** Moves its target to a position; the delta is taken again at every start. */
class CCMoveTo : public CCMoveBy
{
public:
    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;

protected:
    CCPoint m_endPosition;
};

NS_CC_END

#endif
