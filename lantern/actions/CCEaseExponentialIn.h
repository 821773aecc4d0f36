/*
 * Declares an ease that feeds its inner action a slow-starting power of two, and whose reverse
 * wraps the reversed inner action in CCEaseExponentialOut.
 */
#ifndef LANTERN_ACTIONS_CCEASEEXPONENTIALIN_H
#define LANTERN_ACTIONS_CCEASEEXPONENTIALIN_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** Exponential start; 0 at 0, 0.999 at 1. */
class CCEaseExponentialIn : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseExponentialIn* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
