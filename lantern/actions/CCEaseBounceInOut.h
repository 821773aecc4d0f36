#ifndef LANTERN_ACTIONS_CCEASEBOUNCEINOUT_H
#define LANTERN_ACTIONS_CCEASEBOUNCEINOUT_H

#include "actions/CCEaseBounce.h"

NS_CC_BEGIN

/** Bounces at the start and at the end. */
class CCEaseBounceInOut : public CCEaseBounce
{
public:
    /** Null when the init fails. */
    static CCEaseBounceInOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
