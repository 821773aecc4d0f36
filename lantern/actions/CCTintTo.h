/*
 * Declares an interval action that keeps both ends of a colour blend: init sets the end colour,
 * startWithTarget the start colour.
 */
#ifndef LANTERN_ACTIONS_CCTINTTO_H
#define LANTERN_ACTIONS_CCTINTTO_H

#include <cstdint>

#include "actions/CCActionInterval.h"
#include "ccTypes.h"

NS_CC_BEGIN

/** Tints its target from its colour at start to a colour. */
class CCTintTo : public CCActionInterval
{
public:
    CCTintTo() : m_to(ccc3(0, 0, 0)), m_from(ccc3(0, 0, 0)) {}

    static CCTintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;

protected:
    ccColor3B m_to;
    /* Read again at each start with a non-null target and not carried into copies; black until
       then. */
    ccColor3B m_from;
};

NS_CC_END

#endif
