/*
 * Rotates a node by a given amount on two separately stored axes. startWithTarget records the
 * node's angles, and update sets start plus a share of the delta.
 */
#include "actions/CCRotateBy.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCRotateBy* CCRotateBy::create(float fDuration, float fDeltaAngle)
{
    return create(fDuration, fDeltaAngle, fDeltaAngle);
}

CCRotateBy* CCRotateBy::create(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    return ccCreateInterval<CCRotateBy>(fDuration, fDeltaAngleX, fDeltaAngleY);
}

bool CCRotateBy::initWithDuration(float fDuration, float fDeltaAngle)
{
    return initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
}

bool CCRotateBy::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY)
{
    if (!CCActionInterval::initWithDuration(fDuration))
    {
        return false;
    }
    m_fAngleX = fDeltaAngleX;
    m_fAngleY = fDeltaAngleY;
    return true;
}

CCObject* CCRotateBy::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCRotateBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The recorded start angles are left out, since the copy reads them from its own target.
    copy->initWithDuration(m_fDuration, m_fAngleX, m_fAngleY);
    return copy.get();
}

void CCRotateBy::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget)
    {
        return;
    }
    m_fStartAngleX = pTarget->getRotationX();
    m_fStartAngleY = pTarget->getRotationY();
}

void CCRotateBy::update(float time)
{
    if (m_pTarget)
    {
        // Computed from the recorded start and not added to the current angle, so steps do not
        // accumulate error: from 30 by 90, time 0.5 sets 75.
        m_pTarget->setRotationX(m_fStartAngleX + m_fAngleX * time);
        m_pTarget->setRotationY(m_fStartAngleY + m_fAngleY * time);
    }
}

CCActionInterval* CCRotateBy::reverse()
{
    // Negated deltas turn back from wherever the node stands when the reverse starts.
    return CCRotateBy::create(m_fDuration, -m_fAngleX, -m_fAngleY);
}

NS_CC_END
