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
    if (!CCTiledGrid3DAction::initWithDuration(duration, gridSize))
    {
        return false;
    }
    m_nJumps = numberOfJumps;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1.0f;
    return true;
}

CCObject* CCJumpTiles3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCJumpTiles3D> copy(pZone);
    CCTiledGrid3DAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nJumps, m_fAmplitude);
    return copy.get();
}

void CCJumpTiles3D::update(float time)
{
    const float pi = 3.14159274f;
    const float jumps = static_cast<float>(m_nJumps);
    const float sinz = sinf(pi * time * jumps * 2) * m_fAmplitude * m_fAmplitudeRate;
    const float sinz2 = sinf(pi * (time * jumps * 2 + 1)) * m_fAmplitude * m_fAmplitudeRate;
    ccForEachTile(m_sGridSize, [&](const CCPoint& pos) {
        ccQuad3 q = originalTile(pos);
        const float dz = (static_cast<int>(pos.x + pos.y) % 2 == 0) ? sinz : sinz2;
        q.bl.z += dz;
        q.br.z += dz;
        q.tl.z += dz;
        q.tr.z += dz;
        setTile(pos, q);
    });
}

NS_CC_END
