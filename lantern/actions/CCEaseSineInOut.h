#ifndef LANTERN_ACTIONS_CCEASESINEINOUT_H
#define LANTERN_ACTIONS_CCEASESINEINOUT_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** Sine start and end. */
class CCEaseSineInOut : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseSineInOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
