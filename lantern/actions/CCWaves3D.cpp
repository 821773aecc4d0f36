/*
 * Ripples the vertices of a grid in depth only: x and y stay, and z gets a sine offset scaled by
 * the amplitude and its current rate.
 */
#include "actions/CCWaves3D.h"

#include <cmath>
#include <cstdlib>

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCWaves3D* CCWaves3D::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
{
    return ccCreateIfInit<CCWaves3D>([&](CCWaves3D* p) { return p->initWithDuration(duration, gridSize, waves, amplitude); });
}

bool CCWaves3D::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
{
    return initWaves(duration, gridSize, waves, amplitude);
}

CCObject* CCWaves3D::copyWithZone(CCZone* pZone)
{
    return copyWaves<CCWaves3D>(pZone);
}

void CCWaves3D::update(float time)
{
    const float amp = m_fAmplitude * m_fAmplitudeRate;
    transformVertices([&](ccVertex3F& v, int, int) {
        // Vertices with an equal x + y move together. With one wave, time 0.25 and x + y = 0, the
        // sine is 1 and z rises by the full amp.
        v.z += sinf(static_cast<float>(M_PI) * time * m_nWaves * 2 + (v.y + v.x) * 0.01f) * amp;
    });
}

NS_CC_END
