/*
 * Shifts whole tiles up and down in z along a sine over time, in a checkerboard of two opposite
 * phases. Each update starts from the undeformed tiles, so the shifts do not add up from frame to
 * frame.
 */
#include "actions/CCJumpTiles3D.h"

#include <cmath>

#include "actions/ActionHelpers.h"
#include "actions/TileHelpers.h"

NS_CC_BEGIN

CCJumpTiles3D* CCJumpTiles3D::create(float duration, const CCSize& gridSize, unsigned int numberOfJumps,
                                     float amplitude)
{
    return ccCreateIfInit<CCJumpTiles3D>(
        [&](CCJumpTiles3D* p) { return p->initWithDuration(duration, gridSize, numberOfJumps, amplitude); });
}

bool CCJumpTiles3D::initWithDuration(float duration, const CCSize& gridSize, unsigned int numberOfJumps,
                                     float amplitude)
{
    return initWaves(duration, gridSize, numberOfJumps, amplitude);
}

CCObject* CCJumpTiles3D::copyWithZone(CCZone* pZone)
{
    return copyWaves<CCJumpTiles3D>(pZone);
}

void CCJumpTiles3D::update(float time)
{
    const float pi = 3.14159274f;
    const float jumps = static_cast<float>(m_nWaves);
    const float sinz = sinf(pi * time * jumps * 2) * m_fAmplitude * m_fAmplitudeRate;
    // Adding 1 inside the bracket shifts the sine by pi, which flips its sign. With 1 jump,
    // amplitude 10, rate 1 and time 0.25, sinz is 10 and sinz2 is -10.
    const float sinz2 = sinf(pi * (time * jumps * 2 + 1)) * m_fAmplitude * m_fAmplitudeRate;
    ccForEachTile(m_sGridSize, [&](const CCPoint& pos) {
        ccQuad3 q = originalTile(pos);
        const float dz = (static_cast<int>(pos.x + pos.y) % 2 == 0) ? sinz : sinz2;
        // All four corners get the same shift, so the tile stays flat: tile (0, 0) takes sinz, and
        // its neighbours (1, 0) and (0, 1) take sinz2.
        q.bl.z += dz;
        q.br.z += dz;
        q.tl.z += dz;
        q.tr.z += dz;
        setTile(pos, q);
    });
}

NS_CC_END
