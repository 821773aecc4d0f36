#ifndef LANTERN_ACTIONS_CCWAVES_H
#define LANTERN_ACTIONS_CCWAVES_H

#include "actions/CCGrid3DAction.h"

NS_CC_BEGIN

/** Shifts x along a wave running in y (vertical) and y along a wave running in x (horizontal). */
class CCWaves : public CCGrid3DAction
{
public:
    static CCWaves* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude, bool horizontal, bool vertical);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude, bool horizontal, bool vertical);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual void setAmplitudeRate(float fAmplitudeRate) override { m_fAmplitudeRate = fAmplitudeRate; }
    float getAmplitude() const { return m_fAmplitude; }
    float getAmplitudeRate() const { return m_fAmplitudeRate; }

protected:
    unsigned int m_nWaves = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1.0f;
    bool m_bVertical = false;
    bool m_bHorizontal = false;
};

NS_CC_END

#endif
