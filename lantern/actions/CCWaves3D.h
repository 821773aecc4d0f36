#ifndef LANTERN_ACTIONS_CCWAVES3D_H
#define LANTERN_ACTIONS_CCWAVES3D_H

#include "actions/CCGrid3DAction.h"
#include "actions/WavesEffect.h"

NS_CC_BEGIN

/** Waves the picture in z: z += sin(2 pi t waves + (x + y) / 100) amplitude. */
class CCWaves3D : public WavesEffect<CCGrid3DAction>
{
public:
    static CCWaves3D* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    using WavesEffect::getAmplitude;
    using WavesEffect::getAmplitudeRate;
};

NS_CC_END

#endif
