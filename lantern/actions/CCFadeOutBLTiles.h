#ifndef LANTERN_ACTIONS_CCFADEOUTBLTILES_H
#define LANTERN_ACTIONS_CCFADEOUTBLTILES_H

#include "actions/CCFadeOutTRTiles.h"

NS_CC_BEGIN

/** Fades the tiles out along a front from the top-right corner to the bottom-left. */
class CCFadeOutBLTiles : public CCFadeOutTRTiles
{
public:
    static CCFadeOutBLTiles* create(float duration, const CCSize& gridSize);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual float testFunc(const CCSize& pos, float time) override;
};

NS_CC_END

#endif
