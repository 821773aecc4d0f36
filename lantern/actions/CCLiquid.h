#ifndef LANTERN_ACTIONS_CCLIQUID_H
#define LANTERN_ACTIONS_CCLIQUID_H

#include "actions/CCGrid3DAction.h"

NS_CC_BEGIN

/** Moves the inner vertices along sine waves in x and y; the border stays. */
class CCLiquid : public CCGrid3DAction
{
public:
    static CCLiquid* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual void setAmplitudeRate(float fAmplitudeRate) override { m_fAmplitudeRate = fAmplitudeRate; }
    float getAmplitude() const { return m_fAmplitude; }
    float getAmplitudeRate() const { return m_fAmplitudeRate; }

protected:
    unsigned int m_nWaves = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1.0f;
};

NS_CC_END

#endif
