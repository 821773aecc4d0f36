#ifndef LANTERN_ACTIONS_CCFADEOUTTRTILES_H
#define LANTERN_ACTIONS_CCFADEOUTTRTILES_H

#include "actions/ActionHelpers.h"
#include "actions/CCTiledGrid3DAction.h"

NS_CC_BEGIN

/** Fades the tiles out along a front from the bottom-left corner to the top-right: tiles
 *  behind the front shrink towards their centres, the sharper the further behind. */
class CCFadeOutTRTiles : public CCTiledGrid3DAction
{
public:
    static CCFadeOutTRTiles* create(float duration, const CCSize& gridSize);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    /** How far a tile is in front of the fade at a time: 0 hidden, below 1 shrunk, else whole. */
    virtual float testFunc(const CCSize& pos, float time);
    /** Shrinks the tile by a fade distance below 1. */
    virtual void transformTile(const CCPoint& pos, float distance);

    void turnOnTile(const CCPoint& pos);
    void turnOffTile(const CCPoint& pos);

protected:
    /** A copy of this fade as a T, filled through the grid action's copy. */
    template <typename T>
    CCObject* copyAs(CCZone* pZone)
    {
        ActionCopy<T> copy(pZone);
        CCTiledGrid3DAction::copyWithZone(copy.zone());
        return copy.get();
    }

    /** A create function's body for a fade of class T. */
    template <typename T>
    static T* createFade(float duration, const CCSize& gridSize)
    {
        return ccCreateIfInit<T>([&](T* p) { return p->initWithDuration(duration, gridSize); });
    }
};

NS_CC_END

#endif
