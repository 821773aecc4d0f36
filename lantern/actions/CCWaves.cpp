/*
 * Ripples the vertices of a grid in x, in y or in both, by a sine whose phase moves with time and
 * position. The two flags stored at init choose the directions; with neither set, update changes
 * no coordinate.
 */
#include "actions/CCWaves.h"

#include <cmath>
#include <cstdlib>

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCWaves* CCWaves::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude, bool horizontal, bool vertical)
{
    return ccCreateIfInit<CCWaves>([&](CCWaves* p) { return p->initWithDuration(duration, gridSize, waves, amplitude, horizontal, vertical); });
}

bool CCWaves::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude, bool horizontal, bool vertical)
{
    if (!initWaves(duration, gridSize, waves, amplitude))
    {
        return false;
    }
    m_bHorizontal = horizontal;
    m_bVertical = vertical;
    return true;
}

CCObject* CCWaves::copyWithZone(CCZone* pZone)
{
    // The extra arguments follow the order of initWithDuration, horizontal first; both are bool,
    // so a swap would still compile.
    return copyWaves<CCWaves>(pZone, m_bHorizontal, m_bVertical);
}

void CCWaves::update(float time)
{
    const float amp = m_fAmplitude * m_fAmplitudeRate;
    const float w = time * static_cast<float>(M_PI) * m_nWaves * 2;
    transformVertices([&](ccVertex3F& v, int, int) {
        if (m_bVertical)
        {
            // At 0.01 per unit, one full wave spans about 628 units of y.
            v.x = v.x + sinf(w + v.y * 0.01f) * amp;
        }
        if (m_bHorizontal)
        {
            // With both flags set this reads the x already shifted above, so swapping the two
            // steps would change the shape.
            v.y = v.y + sinf(w + v.x * 0.01f) * amp;
        }
    });
}

NS_CC_END
