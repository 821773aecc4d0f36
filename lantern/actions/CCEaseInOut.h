#ifndef LANTERN_ACTIONS_CCEASEINOUT_H
#define LANTERN_ACTIONS_CCEASEINOUT_H

#include "actions/CCEaseRateAction.h"

NS_CC_BEGIN

/** Starts and ends slowly: each half a rate curve. */
class CCEaseInOut : public CCEaseRateAction
{
public:
    /** Null when the init fails. */
    static CCEaseInOut* create(CCActionInterval* pAction, float fRate);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
