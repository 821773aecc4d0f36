/*
 * Raises or sinks the grid vertices around a centre and keeps that shape until the centre changes.
 * update ignores the time and works only while m_bDirty is set, which initialisation and
 * setPosition do. A new lens effect or concave setting therefore shows at the next recomputation,
 * not at once.
 */
#include "actions/CCLens3D.h"

#include <cmath>

#include "actions/ActionHelpers.h"
#include "support/CCPointExtension.h"

NS_CC_BEGIN

CCLens3D* CCLens3D::create(float duration, const CCSize& gridSize, const CCPoint& position, float radius)
{
    return ccCreateIfInit<CCLens3D>([&](CCLens3D* p) { return p->initWithDuration(duration, gridSize, position, radius); });
}

bool CCLens3D::initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius)
{
    if (!CCGridAction::initWithDuration(duration, gridSize))
    {
        return false;
    }
    m_position = CCPoint(-1, -1);
    setPosition(position);
    m_fRadius = radius;
    m_fLensEffect = 0.7f;
    m_bConcave = false;
    // Set outright, because setPosition leaves the flag alone when the centre passed in equals the
    // (-1, -1) placed above.
    m_bDirty = true;
    return true;
}

void CCLens3D::setPosition(const CCPoint& position)
{
    if (!position.equals(m_position))
    {
        m_position = position;
        m_bDirty = true;
    }
}

CCObject* CCLens3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCLens3D> copy(pZone);
    CCGridAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_position, m_fRadius);
    return copy.get();
}

void CCLens3D::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (!m_bDirty)
    {
        return;
    }
    transformVertices([&](ccVertex3F& v, int, int) {
        const float r = ccpLength(ccpSub(m_position, CCPoint(v.x, v.y)));
        if (r < m_fRadius)
        {
            float pre_log = (m_fRadius - r) / m_fRadius;
            // Keeps zero out of logf, which would return minus infinity.
            if (pre_log == 0)
            {
                pre_log = 0.001f;
            }
            const float l = logf(pre_log) * m_fLensEffect;
            // The logarithm and exponential together raise pre_log to the power m_fLensEffect.
            // With radius 100, r = 50 and effect 0.7, 0.5 becomes about 0.616, new_r about 61.6
            // and the lift about 43.
            const float new_r = expf(l) * m_fRadius;
            if (r > 0)
            {
                v.z += (m_bConcave ? -1.0f : 1.0f) * new_r * m_fLensEffect;
            }
        }
    });
    m_bDirty = false;
}

NS_CC_END
