/*
 * Displaces the tiles of a grid on the first update only; later updates return without touching
 * them. The m_bOnce flag carries that state between updates.
 */
#include "actions/CCShatteredTiles3D.h"

#include "actions/ActionHelpers.h"
#include "actions/TileHelpers.h"

NS_CC_BEGIN

CCShatteredTiles3D* CCShatteredTiles3D::create(float duration, const CCSize& gridSize, int nRange, bool bShatterZ)
{
    return ccCreateIfInit<CCShatteredTiles3D>(
        [&](CCShatteredTiles3D* p) { return p->initWithDuration(duration, gridSize, nRange, bShatterZ); });
}

bool CCShatteredTiles3D::initWithDuration(float duration, const CCSize& gridSize, int nRange, bool bShatterZ)
{
    if (!CCTiledGrid3DAction::initWithDuration(duration, gridSize))
    {
        return false;
    }
    m_nRandrange = nRange;
    // Starting the action does not clear this flag, but init does. A copy goes through init, so it
    // shatters anew even when its source already has.
    m_bOnce = false;
    m_bShatterZ = bShatterZ;
    return true;
}

CCObject* CCShatteredTiles3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCShatteredTiles3D> copy(pZone);
    CCTiledGrid3DAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nRandrange, m_bShatterZ);
    return copy.get();
}

void CCShatteredTiles3D::update(float)
{
    if (!m_bOnce)
    {
        ccJitterTiles(*this, m_sGridSize, m_nRandrange, m_bShatterZ);
        m_bOnce = true;
    }
}

NS_CC_END
