/*
 * Blends a node's colour linearly from the one it has at start to a fixed one. The start stores
 * the first end of the blend and update works from the two stored ends, so colours set by earlier
 * updates have no influence.
 */
#include "actions/CCTintTo.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCTintTo* CCTintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return ccCreateInterval<CCTintTo>(duration, red, green, blue);
}

bool CCTintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_to = ccc3(red, green, blue);
    return true;
}

CCObject* CCTintTo::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCTintTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_to.r, m_to.g, m_to.b);
    return copy.get();
}

void CCTintTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget)
    {
        m_from = pTarget->getColor();
    }
}

void CCTintTo::update(float time)
{
    if (m_pTarget)
    {
        // The bytes become int before the subtraction, so a falling component gives a negative
        // difference: from 200 to 100 at time 0.25 is 200 - 25 = 175.
        m_pTarget->setColor(ccc3(ccTruncateToByte(m_from.r + (m_to.r - m_from.r) * time),
                                 ccTruncateToByte(m_from.g + (m_to.g - m_from.g) * time),
                                 ccTruncateToByte(m_from.b + (m_to.b - m_from.b) * time)));
    }
}

NS_CC_END
