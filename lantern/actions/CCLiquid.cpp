/*
 * Sways the vertices of a grid in x and y, each coordinate on its own sine wave. Every update
 * starts from the undeformed vertices, so the displacement stays within the current amplitude.
 */
#include "actions/CCLiquid.h"

#include <cmath>
#include <cstdlib>

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCLiquid* CCLiquid::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
{
    return ccCreateIfInit<CCLiquid>([&](CCLiquid* p) { return p->initWithDuration(duration, gridSize, waves, amplitude); });
}

bool CCLiquid::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
{
    return initWaves(duration, gridSize, waves, amplitude);
}

CCObject* CCLiquid::copyWithZone(CCZone* pZone)
{
    return copyWaves<CCLiquid>(pZone);
}

void CCLiquid::update(float time)
{
    const float amp = m_fAmplitude * m_fAmplitudeRate;
    const float w = time * static_cast<float>(M_PI) * m_nWaves * 2;
    transformVertices(
        [&](ccVertex3F& v, int, int) {
            // The vertex's own coordinate shifts the phase, so neighbours move slightly out of
            // step; one full wave spans about 628 units.
            v.x = v.x + sinf(w + v.x * 0.01f) * amp;
            v.y = v.y + sinf(w + v.y * 0.01f) * amp;
        },
        1);
}

NS_CC_END
