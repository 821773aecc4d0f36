#ifndef LANTERN_ACTIONS_CCEASEBOUNCEIN_H
#define LANTERN_ACTIONS_CCEASEBOUNCEIN_H

#include "actions/CCEaseBounce.h"

NS_CC_BEGIN

/** Bounces at the start: the mirror image of the bounce-out curve. */
class CCEaseBounceIn : public CCEaseBounce
{
public:
    /** Null when the init fails. */
    static CCEaseBounceIn* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
