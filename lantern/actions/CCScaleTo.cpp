/*
 * Scales a node to given X and Y values. startWithTarget records the current scales and the
 * differences to the end values, and update interpolates linearly. A derived class can change the
 * deltas after start and keep this update.
 */
#include "actions/CCScaleTo.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCScaleTo* CCScaleTo::create(float duration, float s)
{
    return create(duration, s, s);
}

CCScaleTo* CCScaleTo::create(float duration, float sx, float sy)
{
    return ccCreateInterval<CCScaleTo>(duration, sx, sy);
}

bool CCScaleTo::initWithDuration(float duration, float s)
{
    return initWithDuration(duration, s, s);
}

bool CCScaleTo::initWithDuration(float duration, float sx, float sy)
{
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_fEndScaleX = sx;
    m_fEndScaleY = sy;
    return true;
}

CCObject* CCScaleTo::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCScaleTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // Start scales and deltas are not passed on, as they depend on the target the copy is started
    // on.
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy.get();
}

void CCScaleTo::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget)
    {
        m_fStartScaleX = pTarget->getScaleX();
        m_fStartScaleY = pTarget->getScaleY();
        m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
        m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
    }
}

void CCScaleTo::update(float time)
{
    if (m_pTarget)
    {
        // From 1 to 3 the delta is 2, so a time of 0.25 sets 1.5.
        m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * time);
        m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * time);
    }
}

NS_CC_END
