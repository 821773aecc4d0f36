/*
 * Declares an ease that feeds its inner action a quickly rising, then flattening curve, and whose
 * reverse wraps the reversed inner action in CCEaseExponentialIn.
 */
#ifndef LANTERN_ACTIONS_CCEASEEXPONENTIALOUT_H
#define LANTERN_ACTIONS_CCEASEEXPONENTIALOUT_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** Exponential end; exactly 1 at 1. */
class CCEaseExponentialOut : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseExponentialOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
