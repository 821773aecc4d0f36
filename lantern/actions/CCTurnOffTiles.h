#ifndef LANTERN_ACTIONS_CCTURNOFFTILES_H
#define LANTERN_ACTIONS_CCTURNOFFTILES_H

#include <vector>

#include "actions/CCTiledGrid3DAction.h"

NS_CC_BEGIN

/** Turns the tiles off one after another in an order drawn by a seeded shuffle: at time t the
 *  first t x count tiles of the order are off. The form without a seed uses 0. */
class CCTurnOffTiles : public CCTiledGrid3DAction
{
public:
    using CCTiledGrid3DAction::initWithDuration;

    static CCTurnOffTiles* create(float duration, const CCSize& gridSize);
    static CCTurnOffTiles* create(float duration, const CCSize& gridSize, unsigned int seed);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, unsigned int seed);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;

    void shuffle(unsigned int* pArray, unsigned int nLen);
    void turnOnTile(const CCPoint& pos);
    void turnOffTile(const CCPoint& pos);

protected:
    unsigned int m_nSeed = 0;
    /** Filled at each start, emptied by init: an update without it touches nothing. */
    std::vector<unsigned int> m_pTilesOrder;
};

NS_CC_END

#endif
