#ifndef LANTERN_ACTIONS_CCLIQUID_H
#define LANTERN_ACTIONS_CCLIQUID_H

#include "actions/CCGrid3DAction.h"
#include "actions/WavesEffect.h"

NS_CC_BEGIN

/** Moves the inner vertices along sine waves in x and y; the border stays. */
class CCLiquid : public WavesEffect<CCGrid3DAction>
{
public:
    static CCLiquid* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    using WavesEffect::getAmplitude;
    using WavesEffect::getAmplitudeRate;
};

NS_CC_END

#endif
