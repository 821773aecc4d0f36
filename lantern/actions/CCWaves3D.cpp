#include "actions/CCWaves3D.h"

#include <cmath>
#include <cstdlib>

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCWaves3D* CCWaves3D::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
{
    return ccCreateIfInit<CCWaves3D>([&](CCWaves3D* p) { return p->initWithDuration(duration, gridSize, waves, amplitude); });
}

bool CCWaves3D::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude)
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

CCObject* CCWaves3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCWaves3D> copy(pZone);
    CCGridAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nWaves, m_fAmplitude);
    return copy.get();
}

void CCWaves3D::update(float time)
{
    const float amp = m_fAmplitude * m_fAmplitudeRate;
    for (int i = 0; i <= static_cast<int>(m_sGridSize.width); ++i)
    {
        for (int j = 0; j <= static_cast<int>(m_sGridSize.height); ++j)
        {
            ccVertex3F v = originalVertex(CCPoint(i, j));
            v.z += sinf(static_cast<float>(M_PI) * time * m_nWaves * 2 + (v.y + v.x) * 0.01f) * amp;
            setVertex(CCPoint(i, j), v);
        }
    }
}

NS_CC_END
