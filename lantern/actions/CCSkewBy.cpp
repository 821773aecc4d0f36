/*
 * Skews a target by a relative amount, relying on CCSkewTo for reading the start angles and for
 * the updates. The requested change stays in m_fSkewX and m_fSkewY, from which copies and reverses
 * are built.
 */
#include "actions/CCSkewBy.h"

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCSkewBy* CCSkewBy::create(float t, float deltaSkewX, float deltaSkewY)
{
    return ccCreateIfInit<CCSkewBy>([&](CCSkewBy* pSkewBy) { return pSkewBy->initWithDuration(t, deltaSkewX, deltaSkewY); });
}

bool CCSkewBy::initWithDuration(float t, float deltaSkewX, float deltaSkewY)
{
    if (!CCSkewTo::initWithDuration(t, deltaSkewX, deltaSkewY))
    {
        return false;
    }
    m_fSkewX = deltaSkewX;
    m_fSkewY = deltaSkewY;
    return true;
}

CCObject* CCSkewBy::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCSkewBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fSkewX, m_fSkewY);
    return copy.get();
}

void CCSkewBy::startWithTarget(CCNode* pTarget)
{
    // This must run first: it records the start skew, but also sets deltas wrapped toward an
    // absolute angle. The lines below replace those, so a change of 270 stays 270.
    CCSkewTo::startWithTarget(pTarget);
    m_fDeltaX = m_fSkewX;
    m_fDeltaY = m_fSkewY;
    m_fEndSkewX = m_fStartSkewX + m_fDeltaX;
    m_fEndSkewY = m_fStartSkewY + m_fDeltaY;
}

CCActionInterval* CCSkewBy::reverse()
{
    return CCSkewBy::create(m_fDuration, -m_fSkewX, -m_fSkewY);
}

NS_CC_END
