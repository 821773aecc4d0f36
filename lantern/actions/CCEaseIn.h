/*
 * Declares a power-curve ease that takes its exponent from the rate base class and reverses into
 * its own class with the inverse rate.
 */
#ifndef LANTERN_ACTIONS_CCEASEIN_H
#define LANTERN_ACTIONS_CCEASEIN_H

#include "actions/CCEaseRateAction.h"

NS_CC_BEGIN

/** Starts slowly: t^rate. */
class CCEaseIn : public CCEaseRateAction
{
public:
    /** Null when the init fails. */
    static CCEaseIn* create(CCActionInterval* pAction, float fRate);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
