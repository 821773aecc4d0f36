/*
 * Turns each vertex around a given centre by an angle that swings with time and grows with the
 * vertex's distance from the middle of the grid. The centre, the amplitude and its rate are read
 * on each update, so a change to them shows at the next one.
 */
#include "actions/CCTwirl.h"

#include <cmath>
#include <cstdlib>

#include "actions/ActionHelpers.h"
#include "support/CCPointExtension.h"

NS_CC_BEGIN

CCTwirl* CCTwirl::create(float duration, const CCSize& gridSize, const CCPoint& position, unsigned int twirls, float amplitude)
{
    return ccCreateIfInit<CCTwirl>([&](CCTwirl* p) { return p->initWithDuration(duration, gridSize, position, twirls, amplitude); });
}

bool CCTwirl::initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, unsigned int twirls, float amplitude)
{
    if (!initWaves(duration, gridSize, twirls, amplitude))
    {
        return false;
    }
    m_position = position;
    return true;
}

CCObject* CCTwirl::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCTwirl> copy(pZone);
    CCGridAction::copyWithZone(copy.zone());
    // The amplitude rate is not passed on: initWaves sets it to 1 in the copy.
    copy->initWithDuration(m_fDuration, m_sGridSize, m_position, m_nWaves, m_fAmplitude);
    return copy.get();
}

void CCTwirl::update(float time)
{
    const CCPoint c = m_position;
    transformVertices([&](ccVertex3F& v, int i, int j) {
        // The distance is counted in grid steps, not in vertex coordinates: in a 10 by 10 grid,
        // vertex (8, 9) lies at (3, 4) from the middle, so r is 5.
        const CCPoint avg(i - (m_sGridSize.width / 2.0f), j - (m_sGridSize.height / 2.0f));
        const float r = ccpLength(avg);
        const float amp = 0.1f * m_fAmplitude * m_fAmplitudeRate;
        // cos(pi/2 + x) equals -sin(x), so the angle is about 0 at times 0 and 1. With r 5, amp
        // 0.1 and one twirl, time 0.25 gives -0.5 radians.
        const float a = r * cosf(static_cast<float>(M_PI) / 2.0f + time * static_cast<float>(M_PI) * m_nWaves * 2) * amp;
        // Both offsets are worked out before v is written, since each needs the old x and y.
        const float dx = sinf(a) * (v.y - c.y) + cosf(a) * (v.x - c.x);
        const float dy = cosf(a) * (v.y - c.y) - sinf(a) * (v.x - c.x);
        v.x = c.x + dx;
        v.y = c.y + dy;
    });
}

NS_CC_END
