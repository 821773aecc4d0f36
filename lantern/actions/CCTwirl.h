#ifndef LANTERN_ACTIONS_CCTWIRL_H
#define LANTERN_ACTIONS_CCTWIRL_H

#include "actions/CCGrid3DAction.h"

NS_CC_BEGIN

/** Twirls the picture around a centre, more the further a vertex is from the grid's middle. */
class CCTwirl : public CCGrid3DAction
{
public:
    static CCTwirl* create(float duration, const CCSize& gridSize, const CCPoint& position, unsigned int twirls, float amplitude);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, unsigned int twirls, float amplitude);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual void setAmplitudeRate(float fAmplitudeRate) override { m_fAmplitudeRate = fAmplitudeRate; }
    float getAmplitude() const { return m_fAmplitude; }
    float getAmplitudeRate() const { return m_fAmplitudeRate; }
    const CCPoint& getPosition() const { return m_position; }
    void setPosition(const CCPoint& position) { m_position = position; }

protected:
    CCPoint m_position;
    unsigned int m_nTwirls = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1.0f;
};

NS_CC_END

#endif
