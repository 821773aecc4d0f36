#ifndef LANTERN_ACTIONS_CCSHUFFLETILES_H
#define LANTERN_ACTIONS_CCSHUFFLETILES_H

#include <vector>

#include "actions/CCTiledGrid3DAction.h"

NS_CC_BEGIN

/** One tile of a shuffle: where it is now and where it goes, in tiles. */
struct Tile
{
    CCPoint m_position;
    CCPoint m_startPosition;
    CCSize m_delta;
};

/** Slides every tile in a straight line to the place of another, drawn by a seeded shuffle;
 *  the tiles arrive at the end. A seed of 0xFFFFFFFF leaves the random generator as it is. */
class CCShuffleTiles : public CCTiledGrid3DAction
{
public:
    using CCTiledGrid3DAction::initWithDuration;

    static CCShuffleTiles* create(float duration, const CCSize& gridSize, unsigned int seed);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, unsigned int seed);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;

    void shuffle(unsigned int* pArray, unsigned int nLen);
    /** The offset, in tiles, from a tile to the place of the tile number it drew. */
    CCSize getDelta(const CCSize& pos);
    void placeTile(const CCPoint& pos, Tile* t);

protected:
    unsigned int m_nSeed = 0;
    /** Filled at each start, emptied by init: an update without them touches nothing. */
    std::vector<unsigned int> m_pTilesOrder;
    std::vector<Tile> m_pTiles;
};

NS_CC_END

#endif
