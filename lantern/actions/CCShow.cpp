/*
 * Makes the target visible on update, ignoring the time and doing nothing without a target. Its
 * reverse is a new hide action, whatever the node's visibility was before.
 */
#include "actions/CCShow.h"

#include "actions/ActionHelpers.h"
#include "actions/CCHide.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCShow* CCShow::create()
{
    CCShow* pRet = new CCShow();
    pRet->autorelease();
    return pRet;
}

CCObject* CCShow::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCShow> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    return copy.get();
}

void CCShow::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget)
    {
        m_pTarget->setVisible(true);
    }
}

CCFiniteTimeAction* CCShow::reverse()
{
    return CCHide::create();
}

NS_CC_END
