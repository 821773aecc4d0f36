#ifndef LANTERN_ACTIONS_CCWAVESTILES3D_H
#define LANTERN_ACTIONS_CCWAVESTILES3D_H

#include "actions/CCTiledGrid3DAction.h"
#include "actions/WavesEffect.h"

NS_CC_BEGIN

/** Moves every tile, flat, up and down in z along waves running across the diagonals. */
class CCWavesTiles3D : public WavesEffect<CCTiledGrid3DAction>
{
public:
    using CCTiledGrid3DAction::initWithDuration;

    static CCWavesTiles3D* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
};

NS_CC_END

#endif
