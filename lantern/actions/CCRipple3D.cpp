/*
 * Displaces grid vertices in z with a sine wave around a centre. Init stores the centre and radius
 * and leaves the rest to initWaves; update computes the current amplitude once, then applies wave
 * and falloff to the vertices inside the radius.
 */
#include "actions/CCRipple3D.h"

#include <cmath>
#include <cstdlib>

#include "actions/ActionHelpers.h"
#include "support/CCPointExtension.h"

NS_CC_BEGIN

CCRipple3D* CCRipple3D::create(float duration, const CCSize& gridSize, const CCPoint& position, float radius, unsigned int waves, float amplitude)
{
    return ccCreateIfInit<CCRipple3D>([&](CCRipple3D* p) { return p->initWithDuration(duration, gridSize, position, radius, waves, amplitude); });
}

bool CCRipple3D::initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius, unsigned int waves, float amplitude)
{
    if (!initWaves(duration, gridSize, waves, amplitude))
    {
        return false;
    }
    m_position = position;
    m_fRadius = radius;
    return true;
}

CCObject* CCRipple3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCRipple3D> copy(pZone);
    CCGridAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_position, m_fRadius, m_nWaves, m_fAmplitude);
    return copy.get();
}

void CCRipple3D::update(float time)
{
    const float amp = m_fAmplitude * m_fAmplitudeRate;
    transformVertices([&](ccVertex3F& v, int, int) {
        const float r = ccpLength(ccpSub(m_position, CCPoint(v.x, v.y)));
        // Vertices on or beyond the radius keep their position. A radius of 0 lets none through,
        // so the division below is not reached.
        if (r < m_fRadius)
        {
            const float rr = m_fRadius - r;
            // Quadratic falloff: with radius 100, a vertex 50 from the centre gets a quarter of
            // the amplitude.
            const float rate = powf(rr / m_fRadius, 2);
            v.z += sinf(time * static_cast<float>(M_PI) * m_nWaves * 2 + rr * 0.1f) * amp * rate;
        }
    });
}

NS_CC_END
