#ifndef LANTERN_ACTIONS_CCEASEBACKIN_H
#define LANTERN_ACTIONS_CCEASEBACKIN_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** Backs off below 0 before going forward. */
class CCEaseBackIn : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseBackIn* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
