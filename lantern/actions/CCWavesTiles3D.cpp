/*
 * Moves whole tiles in depth by a sine of time and tile position. Each update takes the undeformed
 * quad and writes it back with one z for all four corners, so neighbouring tiles come apart in
 * depth instead of bending.
 */
#include "actions/CCWavesTiles3D.h"

#include <cmath>

#include "actions/ActionHelpers.h"
#include "actions/TileHelpers.h"

NS_CC_BEGIN

CCWavesTiles3D* CCWavesTiles3D::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
{
    return ccCreateIfInit<CCWavesTiles3D>(
        [&](CCWavesTiles3D* p) { return p->initWithDuration(duration, gridSize, waves, amplitude); });
}

bool CCWavesTiles3D::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
{
    return initWaves(duration, gridSize, waves, amplitude);
}

CCObject* CCWavesTiles3D::copyWithZone(CCZone* pZone)
{
    return copyWaves<CCWavesTiles3D>(pZone);
}

void CCWavesTiles3D::update(float time)
{
    const float pi = 3.14159274f;
    ccForEachTile(m_sGridSize, [&](const CCPoint& pos) {
        ccQuad3 q = originalTile(pos);
        // One corner sets the phase for the whole tile: a tile whose bl is at (100, 57) is 1.57
        // radians, about a quarter wave, ahead of one at the origin.
        const float z = sinf(time * pi * static_cast<float>(m_nWaves) * 2 + (q.bl.y + q.bl.x) * 0.01f) *
                        m_fAmplitude * m_fAmplitudeRate;
        q.bl.z = z;
        q.br.z = z;
        q.tl.z = z;
        q.tr.z = z;
        setTile(pos, q);
    });
}

NS_CC_END
