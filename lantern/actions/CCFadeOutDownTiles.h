#ifndef LANTERN_ACTIONS_CCFADEOUTDOWNTILES_H
#define LANTERN_ACTIONS_CCFADEOUTDOWNTILES_H

#include "actions/CCFadeOutUpTiles.h"

NS_CC_BEGIN

/** Fades the tiles out row by row from the top downwards. */
class CCFadeOutDownTiles : public CCFadeOutUpTiles
{
public:
    static CCFadeOutDownTiles* create(float duration, const CCSize& gridSize);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual float testFunc(const CCSize& pos, float time) override;
};

NS_CC_END

#endif
