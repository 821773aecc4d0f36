#ifndef LANTERN_ACTIONS_WAVESEFFECT_H
#define LANTERN_ACTIONS_WAVESEFFECT_H

#include "actions/ActionHelpers.h"
#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

/** A grid effect driven by a number of waves (or jumps, or twirls) and an amplitude, which the
 *  amplitude wrappers scale through setAmplitudeRate. GridAction is the vertex or the tiled grid
 *  action. */
template <typename GridAction>
class WavesEffect : public GridAction
{
public:
    virtual void setAmplitudeRate(float fAmplitudeRate) override { m_fAmplitudeRate = fAmplitudeRate; }

protected:
    float getAmplitude() const { return m_fAmplitude; }
    float getAmplitudeRate() const { return m_fAmplitudeRate; }

    /** Initialises the grid action and stores the waves and the amplitude, with rate 1. */
    bool initWaves(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
    {
        if (!GridAction::initWithDuration(duration, gridSize))
        {
            return false;
        }
        m_nWaves = waves;
        m_fAmplitude = amplitude;
        m_fAmplitudeRate = 1.0f;
        return true;
    }

    /** The zone's T or a new one, with the grid action part copied and initialised with this
     *  effect's duration, grid size, waves, amplitude and then the extra arguments. */
    template <typename T, typename... Extra>
    CCObject* copyWaves(CCZone* pZone, Extra... extra)
    {
        ActionCopy<T> copy(pZone);
        GridAction::copyWithZone(copy.zone());
        copy->initWithDuration(this->m_fDuration, this->m_sGridSize, m_nWaves, m_fAmplitude, extra...);
        return copy.get();
    }

    unsigned int m_nWaves = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1.0f;
};

NS_CC_END

#endif
