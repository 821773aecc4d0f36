/*
 * Makes its target invisible in update, whatever time is passed, and does nothing without a
 * target. The reverse is a fresh CCShow that carries no record of whether the node was visible
 * before.
 */
#include "actions/CCHide.h"

#include "actions/ActionHelpers.h"
#include "actions/CCShow.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCHide* CCHide::create()
{
    CCHide* pRet = new CCHide();
    pRet->autorelease();
    return pRet;
}

CCObject* CCHide::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCHide> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    return copy.get();
}

void CCHide::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget)
    {
        m_pTarget->setVisible(false);
    }
}

CCFiniteTimeAction* CCHide::reverse()
{
    return CCShow::create();
}

NS_CC_END
