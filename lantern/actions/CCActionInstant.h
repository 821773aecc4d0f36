#ifndef LANTERN_ACTIONS_CCACTIONINSTANT_H
#define LANTERN_ACTIONS_CCACTIONINSTANT_H

#include "actions/CCFiniteTimeAction.h"

NS_CC_BEGIN

/** An action that takes no time: all of its work happens in one update. */
class CCActionInstant : public CCFiniteTimeAction
{
public:
    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual bool isDone() override;
    /** update(1); the delta time is not used. */
    virtual void step(float dt) override;
    virtual void update(float time) override;
    /** An autoreleased copy of this action. */
    virtual CCFiniteTimeAction* reverse() override;
};

NS_CC_END

#endif
