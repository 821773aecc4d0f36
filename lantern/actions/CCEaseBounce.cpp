/*
 * Holds the curve that the bounce eases share; the class itself only wraps, copies and reverses
 * the inner action.
 */
#include "actions/CCEaseBounce.h"

NS_CC_BEGIN

CCEaseBounce* CCEaseBounce::create(CCActionInterval* pAction)
{
    return createEase<CCEaseBounce>(pAction);
}

float CCEaseBounce::bounceTime(float time)
{
    // The thresholds compare in double precision, the offsets are single precision.
    if (time < 1 / 2.75)
    {
        // 7.5625 is 2.75 squared, so this arc reaches 1 at 1/2.75.
        return 7.5625f * time * time;
    }
    else if (time < 2 / 2.75)
    {
        // Centres the arc on its lowest point: the value is 0.75 at 1.5/2.75 and back at 1 at
        // 2/2.75.
        time -= 1.5f / 2.75f;
        return 7.5625f * time * time + 0.75f;
    }
    else if (time < 2.5 / 2.75)
    {
        time -= 2.25f / 2.75f;
        return 7.5625f * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return 7.5625f * time * time + 0.984375f;
}

CCObject* CCEaseBounce::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseBounce>(pZone);
}

CCActionInterval* CCEaseBounce::reverse()
{
    return CCEaseBounce::create(m_pInner->reverse());
}

NS_CC_END
