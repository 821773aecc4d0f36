#ifndef LANTERN_ACTIONS_CCFADEOUTUPTILES_H
#define LANTERN_ACTIONS_CCFADEOUTUPTILES_H

#include "actions/CCFadeOutTRTiles.h"

NS_CC_BEGIN

/** Fades the tiles out row by row from the bottom upwards; tiles behind the front shrink to a
 *  horizontal line through their centres. */
class CCFadeOutUpTiles : public CCFadeOutTRTiles
{
public:
    static CCFadeOutUpTiles* create(float duration, const CCSize& gridSize);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual float testFunc(const CCSize& pos, float time) override;
    virtual void transformTile(const CCPoint& pos, float distance) override;
};

NS_CC_END

#endif
