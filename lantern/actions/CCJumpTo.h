#ifndef LANTERN_ACTIONS_CCJUMPTO_H
#define LANTERN_ACTIONS_CCJUMPTO_H

#include "actions/CCJumpBy.h"

NS_CC_BEGIN

/** Jumps its target to a position; the delta is taken again at every start. */
class CCJumpTo : public CCJumpBy
{
public:
    static CCJumpTo* create(float duration, const CCPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;

protected:
    CCPoint m_endPosition;
};

NS_CC_END

#endif
