#ifndef LANTERN_ACTIONS_CCJUMPTILES3D_H
#define LANTERN_ACTIONS_CCJUMPTILES3D_H

#include "actions/CCTiledGrid3DAction.h"

NS_CC_BEGIN

/** Makes the tiles jump in z, neighbouring tiles in opposite phase. */
class CCJumpTiles3D : public CCTiledGrid3DAction
{
public:
    using CCTiledGrid3DAction::initWithDuration;

    static CCJumpTiles3D* create(float duration, const CCSize& gridSize, unsigned int numberOfJumps, float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int numberOfJumps, float amplitude);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual void setAmplitudeRate(float fAmplitudeRate) override { m_fAmplitudeRate = fAmplitudeRate; }

protected:
    unsigned int m_nJumps = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1.0f;
};

NS_CC_END

#endif
