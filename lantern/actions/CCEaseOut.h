/*
 * Declares a power-curve ease that uses the inverse of the base class's rate as exponent and
 * reverses into its own class with the inverse rate.
 */
#ifndef LANTERN_ACTIONS_CCEASEOUT_H
#define LANTERN_ACTIONS_CCEASEOUT_H

#include "actions/CCEaseRateAction.h"

NS_CC_BEGIN

/** Ends slowly: t^(1/rate). */
class CCEaseOut : public CCEaseRateAction
{
public:
    /** Null when the init fails. */
    static CCEaseOut* create(CCActionInterval* pAction, float fRate);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
