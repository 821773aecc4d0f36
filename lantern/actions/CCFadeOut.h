/*
 * Declares a fade that keeps no state beyond the inherited duration and target, so its reverse
 * needs only the duration.
 */
#ifndef LANTERN_ACTIONS_CCFADEOUT_H
#define LANTERN_ACTIONS_CCFADEOUT_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Fades its target out: opacity from 255 to 0 (truncated). */
class CCFadeOut : public CCActionInterval
{
public:
    static CCFadeOut* create(float d);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
