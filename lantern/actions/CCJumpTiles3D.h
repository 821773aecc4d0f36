/*
 * Declares a tile effect that draws its wave count, amplitude and amplitude rate from WavesEffect
 * and adds only the movement itself.
 */
#ifndef LANTERN_ACTIONS_CCJUMPTILES3D_H
#define LANTERN_ACTIONS_CCJUMPTILES3D_H

#include "actions/CCTiledGrid3DAction.h"
#include "actions/WavesEffect.h"

NS_CC_BEGIN

/** Makes the tiles jump in z, neighbouring tiles in opposite phase. */
class CCJumpTiles3D : public WavesEffect<CCTiledGrid3DAction>
{
public:
    using CCTiledGrid3DAction::initWithDuration;

    static CCJumpTiles3D* create(float duration, const CCSize& gridSize, unsigned int numberOfJumps, float amplitude);
    /* This overload would hide the inherited ones by name; the using declaration above keeps them
       callable. */
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int numberOfJumps, float amplitude);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
};

NS_CC_END

#endif
