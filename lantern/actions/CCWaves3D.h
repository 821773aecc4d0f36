#ifndef LANTERN_ACTIONS_CCWAVES3D_H
#define LANTERN_ACTIONS_CCWAVES3D_H

#include "actions/CCGrid3DAction.h"

NS_CC_BEGIN

/** Waves the picture in z: z += sin(2 pi t waves + (x + y) / 100) amplitude. */
class CCWaves3D : public CCGrid3DAction
{
public:
    static CCWaves3D* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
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
