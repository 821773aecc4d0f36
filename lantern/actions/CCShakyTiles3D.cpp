/*
 * Gives the tiles of a grid new random offsets at each update, whatever the time passed in. Init
 * stores the range and the z flag only after the base class accepts the duration and grid size,
 * and update hands both to ccJitterTiles, which handles the whole grid in one call.
 */
#include "actions/CCShakyTiles3D.h"

#include "actions/ActionHelpers.h"
#include "actions/TileHelpers.h"

NS_CC_BEGIN

CCShakyTiles3D* CCShakyTiles3D::create(float duration, const CCSize& gridSize, int nRange, bool bShakeZ)
{
    return ccCreateIfInit<CCShakyTiles3D>(
        [&](CCShakyTiles3D* p) { return p->initWithDuration(duration, gridSize, nRange, bShakeZ); });
}

bool CCShakyTiles3D::initWithDuration(float duration, const CCSize& gridSize, int nRange, bool bShakeZ)
{
    if (!CCTiledGrid3DAction::initWithDuration(duration, gridSize))
    {
        return false;
    }
    m_nRandrange = nRange;
    m_bShakeZ = bShakeZ;
    return true;
}

CCObject* CCShakyTiles3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCShakyTiles3D> copy(pZone);
    CCTiledGrid3DAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nRandrange, m_bShakeZ);
    return copy.get();
}

void CCShakyTiles3D::update(float)
{
    ccJitterTiles(*this, m_sGridSize, m_nRandrange, m_bShakeZ);
}

NS_CC_END
