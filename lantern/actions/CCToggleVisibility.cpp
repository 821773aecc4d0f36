/*
 * Inverts its target's visibility in update and not at start, so each update call flips it again:
 * two calls leave the node as it was.
 */
#include "actions/CCToggleVisibility.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCToggleVisibility* CCToggleVisibility::create()
{
    CCToggleVisibility* pRet = new CCToggleVisibility();
    pRet->autorelease();
    return pRet;
}

CCObject* CCToggleVisibility::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCToggleVisibility> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    return copy.get();
}

void CCToggleVisibility::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget)
    {
        m_pTarget->setVisible(!m_pTarget->isVisible());
    }
}

NS_CC_END
