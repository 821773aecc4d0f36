/*
 * Declares a fade that needs startWithTarget before update, since only then is the start opacity
 * known; until that call it is 0.
 */
#ifndef LANTERN_ACTIONS_CCFADETO_H
#define LANTERN_ACTIONS_CCFADETO_H

#include <cstdint>

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Fades its target from its opacity at start to an opacity. */
class CCFadeTo : public CCActionInterval
{
public:
    CCFadeTo() : m_toOpacity(0), m_fromOpacity(0) {}

    static CCFadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;

protected:
    uint8_t m_toOpacity;
    /* Overwritten on each start with a non-null target, so a rerun begins from the opacity of that
       moment. */
    uint8_t m_fromOpacity;
};

NS_CC_END

#endif
