#ifndef LANTERN_ACTIONS_CCEASEEXPONENTIALINOUT_H
#define LANTERN_ACTIONS_CCEASEEXPONENTIALINOUT_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** Exponential start and end (no special case at 0 or 1). */
class CCEaseExponentialInOut : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseExponentialInOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
