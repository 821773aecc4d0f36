/*
 * Declares a vertex grid effect that adds a centre to the waves, amplitude and rate kept by
 * WavesEffect. The number of waves serves as the number of twirls.
 */
#ifndef LANTERN_ACTIONS_CCTWIRL_H
#define LANTERN_ACTIONS_CCTWIRL_H

#include "actions/CCGrid3DAction.h"
#include "actions/WavesEffect.h"

NS_CC_BEGIN

/** Twirls the picture around a centre, more the further a vertex is from the grid's middle. */
class CCTwirl : public WavesEffect<CCGrid3DAction>
{
public:
    static CCTwirl* create(float duration, const CCSize& gridSize, const CCPoint& position, unsigned int twirls, float amplitude);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, unsigned int twirls, float amplitude);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    using WavesEffect::getAmplitude;
    using WavesEffect::getAmplitudeRate;
    const CCPoint& getPosition() const { return m_position; }
    /* Takes effect at the next update, even while the action runs, and goes into copies made
       afterwards. */
    void setPosition(const CCPoint& position) { m_position = position; }

protected:
    /* In the same coordinates as the vertices, unlike the middle used for the distance, which is
       in grid steps. */
    CCPoint m_position;
};

NS_CC_END

#endif
