#ifndef LANTERN_ACTIONS_CCJUMPBY_H
#define LANTERN_ACTIONS_CCJUMPBY_H

#include "actions/CCActionInterval.h"
#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

/** Moves its target by a delta in a number of parabolic jumps of a height; stacks with other
 *  moves. */
class CCJumpBy : public CCActionInterval
{
public:
    CCJumpBy() : m_height(0), m_nJumps(0) {}

    static CCJumpBy* create(float duration, const CCPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;
    /** A jump by the opposite delta (for a jump-to, the delta of its last start). */
    virtual CCActionInterval* reverse() override;

protected:
    CCPoint m_startPosition;
    CCPoint m_delta;
    float m_height;
    unsigned int m_nJumps;
    CCPoint m_previousPos;
};

NS_CC_END

#endif
