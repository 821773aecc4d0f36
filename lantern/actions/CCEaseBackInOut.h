#ifndef LANTERN_ACTIONS_CCEASEBACKINOUT_H
#define LANTERN_ACTIONS_CCEASEBACKINOUT_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** Backs off at the start and overshoots at the end. */
class CCEaseBackInOut : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseBackInOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
