/*
 * An interval action with no effect of its own, usable as a gap between other actions in a
 * sequence.
 */
#ifndef LANTERN_ACTIONS_CCDELAYTIME_H
#define LANTERN_ACTIONS_CCDELAYTIME_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Does nothing for its duration. */
class CCDelayTime : public CCActionInterval
{
public:
    static CCDelayTime* create(float d);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    /* Narrows the return type to CCDelayTime*, which C++ allows in an override. */
    virtual CCDelayTime* reverse() override;
};

NS_CC_END

#endif
