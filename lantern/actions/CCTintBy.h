/*
 * Declares an interval action that holds three signed deltas and the start colour they are added
 * to. Init sets the deltas and startWithTarget the start colour, so a start has to come before the
 * updates.
 */
#ifndef LANTERN_ACTIONS_CCTINTBY_H
#define LANTERN_ACTIONS_CCTINTBY_H

#include <cstdint>

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Changes its target's colour components by signed deltas; results outside 0-255 wrap. */
class CCTintBy : public CCActionInterval
{
public:
    CCTintBy() : m_deltaR(0), m_deltaG(0), m_deltaB(0), m_fromR(0), m_fromG(0), m_fromB(0) {}

    static CCTintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;

protected:
    /* Signed and wider than a byte, so a delta can cover the full 255 steps up or down. */
    int16_t m_deltaR;
    int16_t m_deltaG;
    int16_t m_deltaB;
    /* Start components, zero until the first start with a non-null target. */
    int16_t m_fromR;
    int16_t m_fromG;
    int16_t m_fromB;
};

NS_CC_END

#endif
