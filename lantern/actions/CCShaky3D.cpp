/*
 * Displaces the vertices of a 3D grid at random. Init stores the range and the z flag once the
 * base class has accepted the duration and grid size, and each update draws fresh offsets whatever
 * the time passed in.
 */
#include "actions/CCShaky3D.h"

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCShaky3D* CCShaky3D::create(float duration, const CCSize& gridSize, int range, bool shakeZ)
{
    return ccCreateIfInit<CCShaky3D>([&](CCShaky3D* p) { return p->initWithDuration(duration, gridSize, range, shakeZ); });
}

bool CCShaky3D::initWithDuration(float duration, const CCSize& gridSize, int range, bool shakeZ)
{
    if (!CCGridAction::initWithDuration(duration, gridSize))
    {
        return false;
    }
    m_nRandrange = range;
    m_bShakeZ = shakeZ;
    return true;
}

CCObject* CCShaky3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCShaky3D> copy(pZone);
    CCGridAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nRandrange, m_bShakeZ);
    return copy.get();
}

void CCShaky3D::update(float time)
{
    if (m_nRandrange <= 0)
    {
        return;
    }
    transformVertices([&](ccVertex3F& v, int, int) {
        // Each axis takes its own draw, so a range of 3 adds a whole number from -3 to 2 to x and,
        // independently, to y.
        v.x += static_cast<float>(ccRandomOffset(m_nRandrange));
        v.y += static_cast<float>(ccRandomOffset(m_nRandrange));
        if (m_bShakeZ)
        {
            v.z += static_cast<float>(ccRandomOffset(m_nRandrange));
        }
    });
}

NS_CC_END
