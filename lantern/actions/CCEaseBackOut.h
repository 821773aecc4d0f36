/*
 * Declares an ease that wraps an interval action and feeds it altered time, which may exceed 1
 * while it runs.
 */
#ifndef LANTERN_ACTIONS_CCEASEBACKOUT_H
#define LANTERN_ACTIONS_CCEASEBACKOUT_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** Overshoots 1 before settling. */
class CCEaseBackOut : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseBackOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    /* Gives a back-in ease, so the overshoot near the end becomes one at the start. */
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
