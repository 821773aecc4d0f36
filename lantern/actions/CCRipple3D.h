/*
 * Couples the shared wave settings of WavesEffect with a 3D grid action and adds a centre and a
 * radius. Both are read on every update.
 */
#ifndef LANTERN_ACTIONS_CCRIPPLE3D_H
#define LANTERN_ACTIONS_CCRIPPLE3D_H

#include "actions/CCGrid3DAction.h"
#include "actions/WavesEffect.h"

NS_CC_BEGIN

/** Ripples the picture in z around a centre, fading towards the radius. */
class CCRipple3D : public WavesEffect<CCGrid3DAction>
{
public:
    static CCRipple3D* create(float duration, const CCSize& gridSize, const CCPoint& position, float radius, unsigned int waves, float amplitude);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius, unsigned int waves, float amplitude);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    using WavesEffect::getAmplitude;
    using WavesEffect::getAmplitudeRate;
    const CCPoint& getPosition() const { return m_position; }
    /* A change made while the action runs shows from the next update on. */
    void setPosition(const CCPoint& position) { m_position = position; }

protected:
    CCPoint m_position;
    /* At this starting value the ripple moves no vertex, so the radius has to come from
       initWithDuration. */
    float m_fRadius = 0;
};

NS_CC_END

#endif
