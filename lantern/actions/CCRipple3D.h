#ifndef LANTERN_ACTIONS_CCRIPPLE3D_H
#define LANTERN_ACTIONS_CCRIPPLE3D_H

#include "actions/CCGrid3DAction.h"

NS_CC_BEGIN

/** Ripples the picture in z around a centre, fading towards the radius. */
class CCRipple3D : public CCGrid3DAction
{
public:
    static CCRipple3D* create(float duration, const CCSize& gridSize, const CCPoint& position, float radius, unsigned int waves, float amplitude);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius, unsigned int waves, float amplitude);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual void setAmplitudeRate(float fAmplitudeRate) override { m_fAmplitudeRate = fAmplitudeRate; }
    float getAmplitude() const { return m_fAmplitude; }
    float getAmplitudeRate() const { return m_fAmplitudeRate; }
    const CCPoint& getPosition() const { return m_position; }
    void setPosition(const CCPoint& position) { m_position = position; }

protected:
    CCPoint m_position;
    float m_fRadius = 0;
    unsigned int m_nWaves = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1.0f;
};

NS_CC_END

#endif
