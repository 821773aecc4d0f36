/*
 * Slides the tiles of a grid to shuffled places. Starting draws a seeded order of tile numbers and
 * turns it into one record per tile holding a delta; each update scales the deltas by the time and
 * writes the displaced quads. Both passes pair records with tiles by a running index, so they rely
 * on ccForEachTile visiting the tiles in the same order.
 */
#include "actions/CCShuffleTiles.h"

#include "actions/ActionHelpers.h"
#include "actions/TileHelpers.h"
#include "base_nodes/CCNode.h"
#include "effects/CCGridBase.h"

NS_CC_BEGIN

CCShuffleTiles* CCShuffleTiles::create(float duration, const CCSize& gridSize, unsigned int seed)
{
    return ccCreateIfInit<CCShuffleTiles>(
        [&](CCShuffleTiles* p) { return p->initWithDuration(duration, gridSize, seed); });
}

bool CCShuffleTiles::initWithDuration(float duration, const CCSize& gridSize, unsigned int seed)
{
    if (!CCTiledGrid3DAction::initWithDuration(duration, gridSize))
    {
        return false;
    }
    m_nSeed = seed;
    m_pTilesOrder.clear();
    m_pTiles.clear();
    return true;
}

CCObject* CCShuffleTiles::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCShuffleTiles> copy(pZone);
    CCTiledGrid3DAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nSeed);
    return copy.get();
}

void CCShuffleTiles::shuffle(unsigned int* pArray, unsigned int nLen)
{
    ccShuffleTileNumbers(pArray, nLen);
}

CCSize CCShuffleTiles::getDelta(const CCSize& pos)
{
    // Tile numbers count along the height first. On a grid 4 wide and 3 high, position (1, 2) has
    // index 1 * 3 + 2 = 5; if the number drawn there is 7, its place is column 7 / 3 = 2, row 7 %
    // 3 = 1, and the delta is (1, -1).
    const unsigned int k = m_pTilesOrder[static_cast<unsigned int>(pos.width * m_sGridSize.height + pos.height)];
    const unsigned int h = static_cast<unsigned int>(m_sGridSize.height);
    const float column = static_cast<float>(k / h);
    const float row = static_cast<float>(k % h);
    return CCSize(static_cast<float>(static_cast<int>(column - pos.width)),
                  static_cast<float>(static_cast<int>(row - pos.height)));
}

void CCShuffleTiles::startWithTarget(CCNode* pTarget)
{
    CCTiledGrid3DAction::startWithTarget(pTarget);
    const unsigned int count = static_cast<unsigned int>(m_sGridSize.width * m_sGridSize.height);
    // The order has to be in place before the loop, because getDelta() reads it.
    m_pTilesOrder = ccShuffledTileOrder(m_nSeed, count);
    m_pTiles.assign(count, Tile());
    unsigned int i = 0;
    ccForEachTile(m_sGridSize, [&](const CCPoint& pos) {
        Tile& tile = m_pTiles[i++];
        tile.m_position = pos;
        tile.m_startPosition = pos;
        tile.m_delta = getDelta(CCSize(pos.x, pos.y));
    });
}

void CCShuffleTiles::placeTile(const CCPoint& pos, Tile* t)
{
    CCGridBase* grid = m_pTarget ? m_pTarget->getGrid() : nullptr;
    if (!grid)
    {
        return;
    }
    // Starting from the original quad keeps the offsets of successive updates from adding up.
    ccQuad3 q = originalTile(pos);
    const CCPoint& step = grid->getStep();
    // The cast cuts toward zero: 0.4 of a tile at a step of 32 moves 12 units, not 12.8.
    ccOffsetQuad(q, static_cast<float>(static_cast<int>(t->m_position.x * step.x)),
                 static_cast<float>(static_cast<int>(t->m_position.y * step.y)));
    setTile(pos, q);
}

void CCShuffleTiles::update(float time)
{
    if (m_pTiles.empty())
    {
        return;
    }
    unsigned int i = 0;
    ccForEachTile(m_sGridSize, [&](const CCPoint& pos) {
        Tile& tile = m_pTiles[i++];
        // From here on m_position is an offset from the tile's own place, replacing the grid
        // position stored at start.
        tile.m_position = CCPoint(tile.m_delta.width * time, tile.m_delta.height * time);
        placeTile(pos, &tile);
    });
}

NS_CC_END
