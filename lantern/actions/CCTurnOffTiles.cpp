/*
 * Hides the tiles of a tiled grid in a shuffled order. Init stores the seed and empties the order,
 * the start draws an order for the grid's tile count, and update rewrites every tile as either
 * collapsed or restored. No tile depends on the previous update, so time may jump or run
 * backwards.
 */
#include "actions/CCTurnOffTiles.h"

#include "actions/ActionHelpers.h"
#include "actions/TileHelpers.h"

NS_CC_BEGIN

CCTurnOffTiles* CCTurnOffTiles::create(float duration, const CCSize& gridSize)
{
    return create(duration, gridSize, 0);
}

CCTurnOffTiles* CCTurnOffTiles::create(float duration, const CCSize& gridSize, unsigned int seed)
{
    return ccCreateIfInit<CCTurnOffTiles>(
        [&](CCTurnOffTiles* p) { return p->initWithDuration(duration, gridSize, seed); });
}

bool CCTurnOffTiles::initWithDuration(float duration, const CCSize& gridSize, unsigned int seed)
{
    if (!CCTiledGrid3DAction::initWithDuration(duration, gridSize))
    {
        return false;
    }
    m_nSeed = seed;
    // An order left from an earlier start may belong to another grid size; with it emptied, update
    // returns early until the next start.
    m_pTilesOrder.clear();
    return true;
}

CCObject* CCTurnOffTiles::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCTurnOffTiles> copy(pZone);
    CCTiledGrid3DAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nSeed);
    return copy.get();
}

void CCTurnOffTiles::shuffle(unsigned int* pArray, unsigned int nLen)
{
    ccShuffleTileNumbers(pArray, nLen);
}

void CCTurnOffTiles::turnOnTile(const CCPoint& pos)
{
    setTile(pos, originalTile(pos));
}

void CCTurnOffTiles::turnOffTile(const CCPoint& pos)
{
    // All four corners fall on one point, so the quad covers no area.
    setTile(pos, ccQuad3());
}

void CCTurnOffTiles::startWithTarget(CCNode* pTarget)
{
    CCTiledGrid3DAction::startWithTarget(pTarget);
    // The same seed and size give the same order at each start, except for seed 0xFFFFFFFF, which
    // goes on from the current state of rand.
    m_pTilesOrder = ccShuffledTileOrder(m_nSeed, static_cast<unsigned int>(m_sGridSize.width * m_sGridSize.height));
}

void CCTurnOffTiles::update(float time)
{
    const unsigned int count = static_cast<unsigned int>(m_pTilesOrder.size());
    if (count == 0)
    {
        return;
    }
    const unsigned int h = static_cast<unsigned int>(m_sGridSize.height);
    // Eased times may leave [0, 1]; the count turned off stays within the tiles.
    const float off = time * static_cast<float>(count);
    // With 12 tiles, time 0.3 gives 3.6, cut to 3 tiles off; time 1.2 gives 12 and -0.1 gives 0.
    // Testing the bounds first also keeps negative values out of the unsigned conversion, which is
    // undefined for them.
    const unsigned int l = off <= 0 ? 0u : off >= static_cast<float>(count) ? count : static_cast<unsigned int>(off);
    for (unsigned int i = 0; i < count; ++i)
    {
        const unsigned int k = m_pTilesOrder[i];
        // Tile numbers run along the columns: with a height of 4, number 6 is column 1 (6 / 4) and
        // row 2 (6 % 4).
        const CCPoint pos(static_cast<float>(static_cast<unsigned int>(static_cast<float>(k) / m_sGridSize.height)),
                          static_cast<float>(k % h));
        if (i < l)
        {
            turnOffTile(pos);
        }
        else
        {
            turnOnTile(pos);
        }
    }
}

NS_CC_END
