#ifndef LANTERN_ACTIONS_CCWAVES_H
#define LANTERN_ACTIONS_CCWAVES_H

#include "actions/CCGrid3DAction.h"
#include "actions/WavesEffect.h"

NS_CC_BEGIN

/** Shifts x along a wave running in y (vertical) and y along a wave running in x (horizontal). */
class CCWaves : public WavesEffect<CCGrid3DAction>
{
public:
    static CCWaves* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude, bool horizontal, bool vertical);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude, bool horizontal, bool vertical);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    using WavesEffect::getAmplitude;
    using WavesEffect::getAmplitudeRate;

protected:
    bool m_bVertical = false;
    bool m_bHorizontal = false;
};

NS_CC_END

#endif
