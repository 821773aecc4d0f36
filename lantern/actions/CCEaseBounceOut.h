#ifndef LANTERN_ACTIONS_CCEASEBOUNCEOUT_H
#define LANTERN_ACTIONS_CCEASEBOUNCEOUT_H

#include "actions/CCEaseBounce.h"

NS_CC_BEGIN

/** Bounces at the end. */
class CCEaseBounceOut : public CCEaseBounce
{
public:
    /** Null when the init fails. */
    static CCEaseBounceOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
