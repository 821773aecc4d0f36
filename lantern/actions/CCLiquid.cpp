#include "actions/CCLiquid.h"

#include <cmath>
#include <cstdlib>

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCLiquid* CCLiquid::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
{
    return ccCreateIfInit<CCLiquid>([&](CCLiquid* p) { return p->initWithDuration(duration, gridSize, waves, amplitude); });
}

bool CCLiquid::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
{
    if (!CCGridAction::initWithDuration(duration, gridSize))
    {
        return false;
    }
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1.0f;
    return true;
}

CCObject* CCLiquid::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCLiquid> copy(pZone);
    CCGridAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nWaves, m_fAmplitude);
    return copy.get();
}

void CCLiquid::update(float time)
{
    const float amp = m_fAmplitude * m_fAmplitudeRate;
    const float w = time * static_cast<float>(M_PI) * m_nWaves * 2;
    for (int i = 1; i < static_cast<int>(m_sGridSize.width); ++i)
    {
        for (int j = 1; j < static_cast<int>(m_sGridSize.height); ++j)
        {
            ccVertex3F v = originalVertex(CCPoint(i, j));
            v.x = v.x + sinf(w + v.x * 0.01f) * amp;
            v.y = v.y + sinf(w + v.y * 0.01f) * amp;
            setVertex(CCPoint(i, j), v);
        }
    }
}

NS_CC_END
